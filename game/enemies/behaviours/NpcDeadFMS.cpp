#include "game/enemies/behaviours/NpcDeadFMS.h"

namespace game {

void NpcDeadFMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

void NpcDeadFMS::OnStateUpdate(engine::anim::Animator& /*animator*/,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

}  // namespace game
