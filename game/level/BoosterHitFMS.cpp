#include "game/level/BoosterHitFMS.h"

namespace game {

void BoosterHitFMS::OnStateEnter(engine::anim::Animator& animator,
                                 const engine::anim::AnimatorStateInfo& info, int layer) {
  BaseBoosterFMS::OnStateEnter(animator, info, layer);
}

void BoosterHitFMS::OnStateUpdate(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {}

}  // namespace game
