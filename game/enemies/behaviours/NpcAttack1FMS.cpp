/*
 * Times the attack: entry plays the clip and clears the clock, then updates count up to
 * timeDelayAttack and report Attack1 to the owner once.
 */
#include "game/enemies/behaviours/NpcAttack1FMS.h"

#include "engine/runtime/Time.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void NpcAttack1FMS::OnStateEnter(engine::anim::Animator& animator,
                                 const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  Bind(animator);
  PlayClip();
  timeAttack = 0;
  isChangeState = false;
}

void NpcAttack1FMS::OnStateUpdate(engine::anim::Animator& animator,
                                  const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (!Bind(animator) || isChangeState) return;
  // The clock is tested before time is added, so a delay of 0 reports on the first update.
  if (timeDelayAttack > timeAttack) {
    timeAttack += engine::runtime::Time::deltaTime();
  } else {
    isChangeState = true;
    baseBehavior->ChangeNewState(EnemyState::Attack1);
  }
}

}  // namespace game
