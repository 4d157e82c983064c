#include "game/enemies/behaviours/NpcRunFMS.h"

namespace game {

void NpcRunFMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                             const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

void NpcRunFMS::OnStateUpdate(engine::anim::Animator& /*animator*/,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

}  // namespace game
