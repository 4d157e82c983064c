/*
 * Times the hit reaction: each entry restarts the clock, and once timeDelayAttack has passed the
 * owner is told through ChangeNewState.
 */
#include "game/level/BoosterHitFMS.h"

#include "engine/runtime/Time.h"
#include "game/level/ObstacleBase.h"

namespace game {

void BoosterHitFMS::OnStateEnter(engine::anim::Animator& animator,
                                 const engine::anim::AnimatorStateInfo& info, int layer) {
  BaseBoosterFMS::OnStateEnter(animator, info, layer);
  timeAttack = 0;
  isChangeState = false;
}

void BoosterHitFMS::OnStateUpdate(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {
  if (isChangeState) return;
  timeAttack += engine::runtime::Time::deltaTime();
  if (timeAttack >= timeDelayAttack) {
    // Latched so the owner is told once per entry, not on each later frame of the state.
    isChangeState = true;
    if (baseBehavior) baseBehavior->ChangeNewState(EnemyState::Hit);
  }
}

}  // namespace game
