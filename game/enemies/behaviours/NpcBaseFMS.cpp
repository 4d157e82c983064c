/*
 * Links an animation state to its enemy: the first Bind caches the skeleton and the owner, and
 * PlayClip then uses the cached animation state.
 */
#include "game/enemies/behaviours/NpcBaseFMS.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/runtime/GameObject.h"
#include "game/enemies/EnemyBase.h"

namespace game {

bool NpcBaseFMS::BindFirst(engine::anim::Animator& animator) {
  // Set before the search, so a failed one is not repeated; later Bind calls answer from
  // baseBehavior alone.
  bound_ = true;
  engine::runtime::GameObject& obj = animator.gameObject();
  skeletonAnimation = obj.GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
  if (skeletonAnimation && skeletonAnimation->valid()) {
    spineAnimationState = &skeletonAnimation->animationState();
  } else {
    // An invalid skeleton is dropped and spineAnimationState stays null, which makes PlayClip do
    // nothing; the owner can still receive reports.
    skeletonAnimation = nullptr;
  }
  baseBehavior = obj.GetComponent<EnemyBase>();
  return baseBehavior != nullptr;
}

void NpcBaseFMS::PlayClip() {
  if (!spineAnimationState) return;
  trackEntry = spineAnimationState->SetAnimation(0, animationClip, loop);
  if (trackEntry) trackEntry->timeScale = 1;
}

void NpcBaseFMS::OnStateEnter(engine::anim::Animator& animator,
                              const engine::anim::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
  Bind(animator);
  PlayClip();
}

}  // namespace game
