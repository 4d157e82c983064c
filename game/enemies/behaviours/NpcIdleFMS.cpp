/*
 * Runs the idle pause: entry draws its length and restarts the clock, and updates report Idle once
 * when it has run out.
 */
#include "game/enemies/behaviours/NpcIdleFMS.h"

#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void NpcIdleFMS::OnStateEnter(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  timeIdle = 0;
  // Drawn anew on each entry, so enemies that go idle together need not report together.
  timeDelayIdle = engine::runtime::Random::Range(0.1f, 0.3f);
  isChangeState = false;
  Bind(animator);
  PlayClip();
}

void NpcIdleFMS::OnStateUpdate(engine::anim::Animator& animator,
                               const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  if (!Bind(animator)) return;
  if (!isChangeState) {
    if (timeIdle < timeDelayIdle) {
      timeIdle += engine::runtime::Time::deltaTime();
    } else {
      isChangeState = true;
      baseBehavior->ChangeNewState(EnemyState::Idle);
    }
  }
  // Outside the isChangeState test, so it still runs on the reporting frame and after it.
  baseBehavior->UpdateIdle();
}

}  // namespace game
