#pragma once
// Animation-state behaviour of the breakable boxes and barrels: entering the state plays its
// skeletal animation on track 0 of the box's skeleton.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {
class TrackEntry;
}

namespace game {

class ObstacleBase;

class BaseBoosterFMS : public engine::anim::StateMachineBehaviour {
 public:
  ObstacleBase* baseBehavior = nullptr;
  std::string animationClip;
  bool loop = false;
  engine::anim::TrackEntry* trackEntry = nullptr;

  template <class V>
  void Visit(V& v) {
    v("animationClip", animationClip);
    v("loop", loop);
  }

  void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;

 protected:
  // Finds the owner (and the skeleton, once it exists) on first use.
  void Bind(engine::anim::Animator& animator);
  bool bound_ = false;
};

}  // namespace game
