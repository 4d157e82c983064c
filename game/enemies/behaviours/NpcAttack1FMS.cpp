#include "game/enemies/behaviours/NpcAttack1FMS.h"

namespace game {

void NpcAttack1FMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                                 const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

void NpcAttack1FMS::OnStateUpdate(engine::anim::Animator& /*animator*/,
                                  const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

}  // namespace game
