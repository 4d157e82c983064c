#pragma once
// Conversions between the engine's value types (degrees, Vec2) and Box2D's (radians, b2Vec2).

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>

#include "engine/runtime/Math.h"

namespace engine::physics {

inline b2Vec2 ToB2(runtime::Vec2 v) {
  return {v.x, v.y};
}
inline runtime::Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}
inline bool IsFinite(runtime::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace engine::physics
