#pragma once
// The ally's animation-state behaviour: on entering its state it plays `animationClip` on track
// 0 of the ally's skeleton; the derived behaviours run the ally's state logic every frame.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {
class AnimationState;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine::anim

namespace game {

class AIController;

class AIBaseFMS : public engine::anim::StateMachineBehaviour {
 public:
  std::string animationClip;
  bool loop = false;
  engine::anim::SkeletonAnimation* skeletonAnimation = nullptr;
  engine::anim::AnimationState* spineAnimationState = nullptr;
  engine::anim::TrackEntry* trackEntry = nullptr;
  AIController* baseBehavior = nullptr;

  template <class V>
  void Visit(V& v) {
    v("animationClip", animationClip);
    v("loop", loop);
  }

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;

 protected:
  // Finds the skeleton and the owner on first use; false when the object has no AIController.
  bool Bind(engine::anim::Animator& animator) {
    return bound_ ? baseBehavior != nullptr : BindFirst(animator);
  }

 private:
  bool BindFirst(engine::anim::Animator& animator);
  bool bound_ = false;
};

}  // namespace game
