/*
 * Plays the run clip on entry, then calls the owner's EnterRun on each update.
 */
#include "game/enemies/behaviours/NpcRunFMS.h"

#include "game/enemies/EnemyBase.h"

namespace game {

void NpcRunFMS::OnStateEnter(engine::anim::Animator& animator,
                             const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  Bind(animator);
  PlayClip();
}

void NpcRunFMS::OnStateUpdate(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  // Without an EnemyBase on the object the clip plays but nothing is driven.
  if (Bind(animator)) baseBehavior->EnterRun();
}

}  // namespace game
