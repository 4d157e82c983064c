/*
 * Plays the standing attack on track 0 at the hero's attack-speed ratio and restores the entry's
 * normal speed on exit.
 */
#include "game/hero/ShootFMS.h"

#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Log.h"
#include "game/hero/PlayerController.h"

namespace game {

void ShootFMS::OnStateEnter(engine::anim::Animator& animator,
                            const engine::anim::AnimatorStateInfo& stateInfo, int layerIndex) {
  BaseFMS::OnStateEnter(animator, stateInfo, layerIndex);
  if (!spineAnimationState || !PlayerController::THIS) return;
  // Asking for the ratio also clears "Shoot" on the hero.
  const float scale = PlayerController::THIS->GetScaleTimeShootInAnim();
  trackEntry = spineAnimationState->SetAnimation(0, realAnimation, loop);
  if (trackEntry) trackEntry->timeScale = scale;
  // The animator gets the same factor as the entry, so state timing and animation stay in step: at
  // 1.5 both run half as fast again.
  animator.speed = scale;
  engine::runtime::Log::Info("Timescale:", scale);
}

void ShootFMS::OnStateExit(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {
  // Entries are pooled: only touch ours while it is still the one playing.
  if (trackEntry && spineAnimationState && spineAnimationState->GetCurrent(0) == trackEntry)
    trackEntry->timeScale = 1;
  trackEntry = nullptr;
}

}  // namespace game
