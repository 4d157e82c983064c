#include "game/enemies/behaviours/NpcHitFMS.h"

namespace game {

void NpcHitFMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                             const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

void NpcHitFMS::OnStateUpdate(engine::anim::Animator& /*animator*/,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

}  // namespace game
