#include "engine/anim/Bone.h"

#include <cmath>

namespace engine::anim {

float Bone::worldRotation() const {
  return std::atan2(world_.b, world_.a) * runtime::kRad2Deg;
}
float Bone::worldScaleX() const {
  return std::sqrt(world_.a * world_.a + world_.b * world_.b);
}
float Bone::worldScaleY() const {
  return std::sqrt(world_.c * world_.c + world_.d * world_.d);
}

}  // namespace engine::anim
