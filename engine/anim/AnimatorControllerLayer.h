#pragma once
// One state machine of a controller: its states, default state and any-state transitions.

#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"

namespace engine::anim {

struct AnimatorControllerLayer {
  std::string name = "Base Layer";
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;  // checked before the state's own

  int FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace engine::anim
