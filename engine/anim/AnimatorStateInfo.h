#pragma once
// What a layer is playing: the state's hashes, its normalised time (the integer part counts
// completed loops), length and speed.

#include <string_view>

namespace engine::anim {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0;
  float length = 1;  // seconds at speed 1
  float speed = 1;   // the state's speed
  bool loop = false;

  // True for the state's name or its "<layer>.<state>" path.
  bool IsName(std::string_view name) const;
};

}  // namespace engine::anim
