#pragma once
// Setup pose of one bone, as the rig file declares it.

#include <string>

namespace engine::anim {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of the parent bone; parents always precede their children
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float length = 0;
};

}  // namespace engine::anim
