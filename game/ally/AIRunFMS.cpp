/*
 * Passes each state update on to baseBehavior's UpdateRun, provided Bind succeeds first.
 */
#include "game/ally/AIRunFMS.h"

#include "game/ally/AIController.h"

namespace game {

void AIRunFMS::OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
  if (Bind(animator)) baseBehavior->UpdateRun();
}

}  // namespace game
