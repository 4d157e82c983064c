#pragma once
// Gives a level object its physics from designer values: a box or circle collider and, for
// things that move or must meet static colliders (pickups, blasts), a kinematic body. Listed
// first on its object, so the object's own components find the collider when they wake.

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class Collider2D;
}
namespace engine::runtime {
class GameObject;
}

namespace game {

class LevelBody : public engine::runtime::Component {
 public:
  enum class Shape : int32_t { Box = 0, Circle = 1 };
  enum class Body : int32_t { Static = 0, Kinematic = 1 };

  Shape shape = Shape::Box;
  engine::runtime::Vec2 size{1, 1};  // box
  float radius = 0.5f;               // circle
  engine::runtime::Vec2 offset;
  bool isTrigger = false;
  Body body = Body::Static;
  // Starts with the collider switched off (gate walls that open with the map, blasts).
  bool startDisabled = false;

  template <class V>
  void Visit(V& v) {
    v("shape", shape);
    v("size", size);
    v("radius", radius);
    v("offset", offset);
    v("isTrigger", isTrigger);
    v("body", body);
    v("startDisabled", startDisabled);
  }

  void Awake() override;
  // Builds the body and collider now if they are not built yet; returns the collider.
  engine::physics::Collider2D* Ensure();
  engine::physics::Collider2D* collider() const { return collider_; }

  // The object's collider, built first by its LevelBody if it has one that has not woken yet.
  static engine::physics::Collider2D* ColliderOf(engine::runtime::GameObject& obj);

 private:
  engine::physics::Collider2D* collider_ = nullptr;
};

}  // namespace game
