#include "game/level/BaseBoosterFMS.h"

namespace game {

void BaseBoosterFMS::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&,
                                  int) {
  Bind(animator);
}

void BaseBoosterFMS::Bind(engine::anim::Animator&) {
  bound_ = true;
}

}  // namespace game
