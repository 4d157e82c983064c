#include "game/hero/ShootFMS.h"

namespace game {

void ShootFMS::OnStateEnter(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {}
void ShootFMS::OnStateExit(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {}

}  // namespace game
