#pragma once
// A transition to another state: taken when every condition holds and, with an exit time, once
// the state's normalised time has reached it. Transitions are instantaneous; the behaviours of
// the states cross-fade the skeleton through its own mix durations.

#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine::anim {

struct AnimatorStateTransition {
  int destinationState = 0;
  std::vector<AnimatorCondition> conditions;
  // Exit time below 1 is checked on every loop, at that fraction of it; 1 or more, once the
  // normalised time has reached it.
  bool hasExitTime = false;
  float exitTime = 1;
  // Any-state transitions only: whether the transition may re-enter the state already playing.
  bool canTransitionToSelf = true;
};

}  // namespace engine::anim
