#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

void NpcBaseFMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

bool NpcBaseFMS::Bind(engine::anim::Animator& /*animator*/) {
  return false;
}

void NpcBaseFMS::PlayClip() {}

}  // namespace game
