#include "game/hero/RocketOffFMS.h"

namespace game {

void RocketOffFMS::OnStateExit(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {}

}  // namespace game
