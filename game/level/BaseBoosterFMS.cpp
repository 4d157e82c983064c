/*
 * Ties an animator state to the skeleton it plays on. Each entry goes through Bind, which does its
 * lookups on the first call only, and then starts the clip; BoosterHitFMS builds on this and uses
 * the baseBehavior found here.
 */
#include "game/level/BaseBoosterFMS.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/GameObject.h"
#include "game/level/ObstacleBase.h"

namespace game {

void BaseBoosterFMS::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&,
                                  int) {
  Bind(animator);
  if (!spineAnimationState || animationClip.empty()) return;
  trackEntry = spineAnimationState->SetAnimation(0, animationClip, loop);
  if (trackEntry) trackEntry->timeScale = 1;
}

void BaseBoosterFMS::Bind(engine::anim::Animator& animator) {
  if (bound_) return;
  bound_ = true;
  baseBehavior = animator.gameObject().GetComponent<ObstacleBase>();
  skeletonAnimation = animator.gameObject().GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
  // An uninitialised skeleton leaves spineAnimationState null, and OnStateEnter then plays
  // nothing.
  if (skeletonAnimation && skeletonAnimation->valid())
    spineAnimationState = &skeletonAnimation->animationState();
}

}  // namespace game
