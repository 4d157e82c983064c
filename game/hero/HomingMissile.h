#pragma once
// An enemy-side missile that turns towards the hero at a bounded rate and hurts it on contact.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class HomingMissile : public engine::runtime::Component {
 public:
  float speed = 5;
  float rotateSpeed = 200;  // degrees per second at a right angle to the target
  float m_dmg = 0;
  engine::physics::Rigidbody2D* rb = nullptr;
  float colliderRadius = 0.15f;  // the trigger made at start when the object has none

  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("rotateSpeed", rotateSpeed);
    v("colliderRadius", colliderRadius);
  }

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
  void Shoot(float dmg, bool isRight);

  // The turn rate (degrees per second, counter-clockwise positive) that steers `heading` onto
  // the unit direction `toTarget`.
  static float TurnRate(engine::runtime::Vec2 heading, engine::runtime::Vec2 toTarget, float rotateSpeed);
};

}  // namespace game
