/*
 * Keeps a trigger box on the side its owner faces and turns an overlap into a hit. FollowFacing
 * runs on waking, on opening and on each update, and OnTriggerEnter2D asks the owner for the
 * damage and gives it to the hero. Both do nothing when no EnemyBase was found among the parents.
 */
#include "game/enemies/bosses/SpiderTrainBoxAttack.h"

#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Vec2;

void SpiderTrainBoxAttack::Awake() {
  enemyBase = GetComponentInParent<EnemyBase>();
  // Read before FollowFacing first moves the box, so mirroring starts from the placed x: a rest of
  // 1.5 becomes -1.5 when FacingX is -1.
  restX_ = transform().localPosition().x;
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetIsTrigger(true);
  }
  FollowFacing();
}

// Opened after the owner turned: placed before the next physics step looks for overlaps.
void SpiderTrainBoxAttack::OnEnable() {
  FollowFacing();
}

void SpiderTrainBoxAttack::Update() {
  FollowFacing();
}

void SpiderTrainBoxAttack::FollowFacing() {
  if (!enemyBase) return;
  Vec2 p = transform().localPosition();
  const float x = restX_ * enemyBase->FacingX();
  if (p.x != x) transform().SetLocalPosition(Vec2(x, p.y));
}

void SpiderTrainBoxAttack::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!enemyBase) return;
  // Tested before the Player tag, so the spark shows for whatever the bite touches, up to 0.2
  // units from the contact point.
  if (boxAttackIndex == BoxAttackIndex::BoxAttack1 && ObjectPooling::THIS) {
    if (engine::runtime::GameObject* spark = ObjectPooling::THIS->GetPooledObject("SpiderHitAttack1")) {
      const Vec2 at =
          other.ClosestPoint(transform().position()) + engine::runtime::Random::insideUnitCircle() * 0.2f;
      spark->transform().SetPosition(at);
      spark->SetActive(true);
    }
  }
  if (!other.gameObject().CompareTag("Player") || !PlayerController::THIS) return;
  if (engine::io::Preferences::GetInt("Vibrate", 1) == 1) engine::platform::Haptics::Emphasis();
  // The index picks the owner's damage entry for this attack.
  const float dmg = enemyBase->GetDmgSkill(static_cast<int>(boxAttackIndex));
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->BossHitPlayer();
  PlayerController::THIS->TakeDmg(dmg);
}

}  // namespace game
