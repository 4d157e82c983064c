/*
 * Ends the hero's skill-rocket state when its animation state exits, provided a hero exists.
 */
#include "game/hero/RocketOffFMS.h"

#include "game/hero/PlayerController.h"

namespace game {

void RocketOffFMS::OnStateExit(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {
  if (PlayerController::THIS) PlayerController::THIS->OutStateSkillRocket();
}

}  // namespace game
