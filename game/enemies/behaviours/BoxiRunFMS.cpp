/*
 * Hands each frame of the run state to the owner's EnterRun, while NpcBaseFMS plays the clip on
 * entry.
 */
#include "game/enemies/behaviours/BoxiRunFMS.h"

#include "game/enemies/EnemyBase.h"

namespace game {

void BoxiRunFMS::OnStateUpdate(engine::anim::Animator& animator,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (Bind(animator)) baseBehavior->EnterRun();
}

}  // namespace game
