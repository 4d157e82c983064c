#pragma once
// Contact part of the thrower's bomb (pool "BulletBomb"): any touch sets off a blast; touching
// the hero also deals m_dmg and ends the bomb.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class BulletBombController : public engine::runtime::Component {
 public:
  float duration = 3;
  float m_dmg = 10;
  engine::physics::Rigidbody2D* rig = nullptr;
  float colliderRadius = 0.2f;

  template <class V>
  void Visit(V& v) {
    v("duration", duration);
    v("m_dmg", m_dmg);
    v("colliderRadius", colliderRadius);
  }

  void Awake() override;
  // Starts the lifetime only; the flight is the thrower's.
  void Shoot(engine::runtime::Vec3 point, float angle);
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 private:
  engine::runtime::Routine IELifetime();
};

}  // namespace game
