/*
 * Times the hit reaction: entry plays the clip and restarts the clock, then updates report Hit to
 * the owner once the delay is exceeded.
 */
#include "game/enemies/behaviours/NpcHitFMS.h"

#include "engine/runtime/Time.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void NpcHitFMS::OnStateEnter(engine::anim::Animator& animator,
                             const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  Bind(animator);
  PlayClip();
  timeAttack = 0;
  isChangeState = false;
}

void NpcHitFMS::OnStateUpdate(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (!Bind(animator) || isChangeState) return;
  // Time is added before the test, so with a delay of 0 the first frame of positive length already
  // reports.
  timeAttack += engine::runtime::Time::deltaTime();
  if (timeAttack > timeDelayAttack) {
    isChangeState = true;
    baseBehavior->ChangeNewState(EnemyState::Hit);
  }
}

}  // namespace game
