#include "game/enemies/behaviours/NpcSpawnFMS.h"

namespace game {

void NpcSpawnFMS::OnStateEnter(engine::anim::Animator& /*animator*/,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

void NpcSpawnFMS::OnStateExit(engine::anim::Animator& /*animator*/,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}

}  // namespace game
