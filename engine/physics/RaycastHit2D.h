#pragma once
// The result of a ray or shape cast. collider is nullptr when nothing was hit.

#include "engine/runtime/Math.h"

namespace engine::runtime {
class Transform;
}

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  runtime::Vec2 point;     // on the surface of the hit collider
  runtime::Vec2 normal;    // surface normal there (minus the cast direction when it started inside)
  runtime::Vec2 centroid;  // where the cast shape's centre was at the hit (the point for rays)
  float distance = 0;
  float fraction = 0;  // of the cast distance

  explicit operator bool() const { return collider != nullptr; }
  runtime::Transform* transform() const;
  Rigidbody2D* rigidbody() const;
};

}  // namespace engine::physics
