#pragma once
// A state of an animation controller layer, as the controller file declares it.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimatorClipEvent.h"
#include "engine/anim/AnimatorStateTransition.h"

namespace engine::anim {

struct AnimatorBehaviourDesc {
  std::string type;       // registered behaviour type name
  nlohmann::json fields;  // per-state field values
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  int fullPathHash = 0;  // "<layer>.<state>"
  float speed = 1;
  std::string motion;  // skeleton animation whose duration is the state's length
  bool loop = false;   // normalised time wraps for clip events and per-loop exit times
  float length = 0;    // from the file; 0 when not given
  std::vector<AnimatorBehaviourDesc> behaviours;
  std::vector<AnimatorClipEvent> events;  // sorted by time
  std::vector<AnimatorStateTransition> transitions;
};

}  // namespace engine::anim
