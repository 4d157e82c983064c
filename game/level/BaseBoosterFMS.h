#pragma once
// Animation-state behaviour of the breakable boxes and barrels: entering the state plays its
// skeletal animation on track 0 of the box's skeleton.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {
class AnimationState;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine::anim

namespace game {

class ObstacleBase;

class BaseBoosterFMS : public engine::anim::StateMachineBehaviour {
 public:
  ObstacleBase* baseBehavior = nullptr;
  std::string animationClip;
  bool loop = false;
  engine::anim::SkeletonAnimation* skeletonAnimation = nullptr;
  engine::anim::AnimationState* spineAnimationState = nullptr;
  engine::anim::TrackEntry* trackEntry = nullptr;

  template <class V>
  void Visit(V& v) {
    v("animationClip", animationClip);
    v("loop", loop);
  }

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;

 protected:
  // Finds the skeleton among the state machine's children and the owner on its object, once.
  void Bind(engine::anim::Animator& animator);
  bool bound_ = false;
};

}  // namespace game
