#pragma once
// Moves a character by one frame's displacement, shortened where rays cast from its box collider
// would enter a wall. Nothing else moves the hero while walking, recoiling or being pushed.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class BoxCollider2D;
}

namespace game {

class Controller2D : public engine::runtime::Component {
 public:
  struct RaycastOrigins {
    engine::runtime::Vec2 topLeft;
    engine::runtime::Vec2 topRight;
    engine::runtime::Vec2 bottomLeft;
    engine::runtime::Vec2 bottomRight;
  };

  int collisionMask = 0;  // layers that stop the character
  static constexpr float skinWidth = 0.015f;
  int horizontalRayCount = 4;
  int verticalRayCount = 4;
  float horizontalRaySpacing = 0;
  float verticalRaySpacing = 0;
  engine::physics::BoxCollider2D* collider = nullptr;
  RaycastOrigins raycastOrigins;

  // The box made at wake when the object has none of its own (prefabs name only game
  // components), as a trigger so the character is found by hits and pickups without pushing.
  engine::runtime::Vec2 colliderSize{0.6f, 1.4f};
  engine::runtime::Vec2 colliderOffset{0, 0.7f};

  template <class V>
  void Visit(V& v) {
    v("collisionMask", collisionMask);
    v("horizontalRayCount", horizontalRayCount);
    v("verticalRayCount", verticalRayCount);
    v("colliderSize", colliderSize);
    v("colliderOffset", colliderOffset);
  }

  void Awake() override;

  // Moves by `velocity` (this frame's displacement) less what the walls take; z is carried
  // through unchanged. Returns the displacement actually applied.
  engine::runtime::Vec3 Move(engine::runtime::Vec3 velocity);

  void UpdateRaycastOrigins();
  void HorizontalCollisions(engine::runtime::Vec3& velocity);
  void VerticalCollisions(engine::runtime::Vec3& velocity);
  void CalculateRaySpacing();
};

}  // namespace game
