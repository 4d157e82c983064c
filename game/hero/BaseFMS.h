#pragma once
// A state of the hero's animation controller that plays its skeletal animation on track 0 when
// entered, the name prefixed with the held gun ("AK/Run") when isChangeAnimationName is set.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {
class SkeletonAnimation;
class AnimationState;
class TrackEntry;
}  // namespace engine::anim

namespace game {

class BaseFMS : public engine::anim::StateMachineBehaviour {
 public:
  std::string animationClip;
  bool isChangeAnimationName = false;
  std::string realAnimation;
  bool loop = false;
  engine::anim::SkeletonAnimation* skeletonAnimation = nullptr;
  engine::anim::AnimationState* spineAnimationState = nullptr;
  engine::anim::TrackEntry* trackEntry = nullptr;

  template <class V>
  void Visit(V& v) {
    v("animationClip", animationClip);
    v("isChangeAnimationName", isChangeAnimationName);
    v("loop", loop);
  }

  // "AK/" for the AK and so on; empty for a gun value without animations of its own (Rocket).
  static std::string GunPrefix(int gunType);

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};

}  // namespace game
