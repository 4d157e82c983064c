/*
 * Recovers rotation and scale from the composed world matrix. Scales are column lengths, so a
 * mirrored axis still reads as positive.
 */
#include "engine/anim/Bone.h"

#include <cmath>

namespace engine::anim {

float Bone::worldRotation() const {
  const runtime::Affine2& w = world();
  return std::atan2(w.b, w.a) * runtime::kRad2Deg;
}
float Bone::worldScaleX() const {
  const runtime::Affine2& w = world();
  return std::sqrt(w.a * w.a + w.b * w.b);
}
float Bone::worldScaleY() const {
  const runtime::Affine2& w = world();
  return std::sqrt(w.c * w.c + w.d * w.d);
}

}  // namespace engine::anim
