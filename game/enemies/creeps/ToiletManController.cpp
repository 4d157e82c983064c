/*
 * Tunes the brawler through the protected fields of its base and adds a random cry when a swing is
 * applied; the hit itself comes later, from the animation's event.
 */
#include "game/enemies/creeps/ToiletManController.h"

#include "engine/runtime/Random.h"
#include "game/hero/PlayerController.h"

namespace game {

ToiletManController::ToiletManController() {
  wallRay_ = 1.0f;
  nearSpread_ = 2.0f;
  heroSpread_ = 2.0f;
  runWhileCooling_ = true;
  defenseAttackEndsIdle_ = true;
}

void ToiletManController::OnStateApplied(EnemyState state) {
  // An empty list means no cries at all.
  if (state != EnemyState::Attack1 || audioAttackList.empty()) return;
  int i = engine::runtime::Random::Range(0, 3);
  // With two clips, a draw of 2 stays silent instead of reading past the end.
  if (i < static_cast<int>(audioAttackList.size())) PlaySound(audioAttackList[static_cast<size_t>(i)]);
}

void ToiletManController::Attack() {
  // The cry sounded when the attack started.
  if (isHitAttack) {
    // Cleared before the damage, so one recorded touch pays out once.
    isHitAttack = false;
    if (PlayerController::THIS) PlayerController::THIS->TakeDmg(damage);
  }
}

}  // namespace game
