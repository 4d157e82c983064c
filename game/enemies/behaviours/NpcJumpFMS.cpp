/*
 * Binds to the enemy and plays the jump clip on entry, reporting nothing to the owner.
 */
#include "game/enemies/behaviours/NpcJumpFMS.h"

namespace game {

void NpcJumpFMS::OnStateEnter(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  Bind(animator);
  PlayClip();
}

}  // namespace game
