/*
 * Looks up the ally's skeleton and controller once, then starts the state's clip on each entry.
 */
#include "game/ally/AIBaseFMS.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/runtime/GameObject.h"
#include "game/ally/AIController.h"

namespace game {

bool AIBaseFMS::BindFirst(engine::anim::Animator& animator) {
  // Set before the search, so a failed lookup is not repeated and later calls only test the cached
  // controller.
  bound_ = true;
  engine::runtime::GameObject& obj = animator.gameObject();
  skeletonAnimation = obj.GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
  if (skeletonAnimation && skeletonAnimation->valid()) {
    spineAnimationState = &skeletonAnimation->animationState();
  } else {
    // An invalid skeleton is dropped and leaves no animation state, so OnStateEnter then plays
    // nothing.
    skeletonAnimation = nullptr;
  }
  baseBehavior = obj.GetComponent<AIController>();
  return baseBehavior != nullptr;
}

void AIBaseFMS::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
  Bind(animator);
  if (!spineAnimationState) return;
  trackEntry = spineAnimationState->SetAnimation(0, animationClip, loop);
  if (trackEntry) trackEntry->timeScale = 1;
}

}  // namespace game
