#include "game/enemies/behaviours/NpcDeadFMS.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/core/CreepID.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void NpcDeadFMS::OnStateEnter(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (!Bind(animator)) return;
  PlayClip();
  baseBehavior->isDead = true;
  timeDisapear = 0;
  isChangeState = false;
  isBoss = IsBossKind(baseBehavior->enemyID);
  // A creep counts for its chapter as soon as it starts dying; a boss when its body goes.
  if (!isBoss && GameManager::THIS) GameManager::THIS->CheckClearEnemey();
}

void NpcDeadFMS::OnStateUpdate(engine::anim::Animator& animator,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (!Bind(animator) || isChangeState) return;
  if (timeDelayDissapear > timeDisapear) {
    timeDisapear += engine::runtime::Time::deltaTime();
    return;
  }
  isChangeState = true;
  if (isBoss && GameManager::THIS) GameManager::THIS->CheckClearEnemey();
  baseBehavior->gameObject().SetActive(false);
}

}  // namespace game
