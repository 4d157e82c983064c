/*
 * Passes each state update on to baseBehavior's UpdateIdle, provided Bind succeeds first.
 */
#include "game/ally/AIIdleFMS.h"

#include "game/ally/AIController.h"

namespace game {

void AIIdleFMS::OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
  if (Bind(animator)) baseBehavior->UpdateIdle();
}

}  // namespace game
