/*
 * Forwards each state update to the bound ally's UpdateAttack, skipping objects without an
 * AIController.
 */
#include "game/ally/AIAttackFMS.h"

#include "game/ally/AIController.h"

namespace game {

void AIAttackFMS::OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&,
                                int) {
  if (Bind(animator)) baseBehavior->UpdateAttack();
}

}  // namespace game
