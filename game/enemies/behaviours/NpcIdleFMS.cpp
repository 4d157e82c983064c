#include "game/enemies/behaviours/NpcIdleFMS.h"

namespace game {

void NpcIdleFMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

void NpcIdleFMS::OnStateUpdate(engine::anim::Animator& /*animator*/,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

}  // namespace game
