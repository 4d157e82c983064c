#pragma once
// The lobber's arcing shot (pool "GreenBullet"): hurts the hero it touches on the way. The flight
// and the landing burst belong to the thrower.

#include "engine/runtime/Component.h"

namespace game {

class BulletGreen : public engine::runtime::Component {
 public:
  float m_dmg = 0;
  float colliderRadius = 0.18f;

  template <class V>
  void Visit(V& v) {
    v("colliderRadius", colliderRadius);
  }

  void Awake() override;
  void Shoot(float dmg);
  void OnDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
