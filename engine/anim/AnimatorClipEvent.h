#pragma once
// A named method of the owning object invoked at a normalised time of a state.

#include <string>

namespace engine::anim {

struct AnimatorClipEvent {
  float time = 0;  // normalised, 0..1
  std::string function;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

}  // namespace engine::anim
