/*
 * Brackets the spawn clip with the owner's EnterSpawnEnemy on entry and ExitSpawnEnemy on exit.
 */
#include "game/enemies/behaviours/NpcSpawnFMS.h"

#include "game/enemies/EnemyBase.h"

namespace game {

void NpcSpawnFMS::OnStateEnter(engine::anim::Animator& animator,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  // Without an owner even the clip is skipped, and the exit does nothing either.
  if (!Bind(animator)) return;
  PlayClip();
  baseBehavior->EnterSpawnEnemy();
}

void NpcSpawnFMS::OnStateExit(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (Bind(animator)) baseBehavior->ExitSpawnEnemy();
}

}  // namespace game
