#pragma once
// The enemies' animation-state behaviour: on entering its state it plays `animationClip` on
// track 0 of the enemy's skeleton (replacing whatever track 0 played) and reports to the
// EnemyBase on the Animator's object; the derived behaviours add per-state reports.

#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine::anim {
class AnimationState;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine::anim

namespace game {

class EnemyBase;

class NpcBaseFMS : public engine::anim::StateMachineBehaviour {
 public:
  EnemyBase* baseBehavior = nullptr;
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
  // Finds the owner and the skeleton on first use; false when the object has no EnemyBase.
  bool Bind(engine::anim::Animator& animator) {
    return bound_ ? baseBehavior != nullptr : BindFirst(animator);
  }
  // The pattern's entering step: play the clip on track 0 at time scale 1.
  void PlayClip();

 private:
  bool BindFirst(engine::anim::Animator& animator);
  bool bound_ = false;
};

}  // namespace game
