#pragma once
// A named event declared by a rig, with its default payload.

#include <string>

namespace engine::anim {

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

}  // namespace engine::anim
