/*
 * Holds the state for a random time of up to a second, then asks the enemy for IdleToDefense once.
 * OnStateEnter must clear isChangeState, which blocks further updates after the request.
 */
#include "game/enemies/behaviours/BoxiDefenseFMS.h"

#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void BoxiDefenseFMS::OnStateEnter(engine::anim::Animator& animator,
                                  const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  Bind(animator);
  PlayClip();
  timeDefending = 0;
  isChangeState = false;
  timeDefense = engine::runtime::Random::Range(0.0f, 1.0f);
}

void BoxiDefenseFMS::OnStateUpdate(engine::anim::Animator& animator,
                                   const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (!Bind(animator) || isChangeState) return;
  // With timeDefense 0.5 and frames of 0.2 s, the count runs 0.2, 0.4, 0.6 and the fourth update
  // makes the request.
  if (timeDefense > timeDefending) {
    timeDefending += engine::runtime::Time::deltaTime();
  } else {
    isChangeState = true;
    baseBehavior->ChangeNewState(EnemyState::IdleToDefense);
  }
}

}  // namespace game
