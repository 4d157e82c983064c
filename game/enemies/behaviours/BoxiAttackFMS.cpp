/*
 * Calls ExitAttackBoss on the bound enemy when the animator leaves the state, or nothing if Bind
 * fails.
 */
#include "game/enemies/behaviours/BoxiAttackFMS.h"

#include "game/enemies/EnemyBase.h"

namespace game {

void BoxiAttackFMS::OnStateExit(engine::anim::Animator& animator,
                                const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (Bind(animator)) baseBehavior->ExitAttackBoss();
}

}  // namespace game
