#pragma once
// A behaviour placed on a state of an animation controller. Each Animator has its own instance
// per state, created by type name from StateMachineBehaviourRegistry with the state's field
// values. A behaviour exposes those fields like any record:
//   template <class V> void Visit(V& v) { v("animationClip", animationClip); v("loop", loop); }

namespace engine::anim {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  // Called when the state is entered, on every Animator update while it runs (including the
  // update it was entered in, after entering) and when it is left.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                            int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                           int /*layerIndex*/) {}
};

}  // namespace engine::anim
