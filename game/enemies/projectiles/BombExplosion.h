#pragma once
// A bomb blast (pool "EffectBulletBomb"): shakes the camera and hurts the hero only during its
// first 0.1 s. `damage` is whatever its last user wrote.

#include "engine/runtime/Component.h"

namespace game {

class BombExplosion : public engine::runtime::Component {
 public:
  engine::physics::Collider2D* m_collider = nullptr;
  float damage = 0;

  void Awake() override;
  void OnEnable() override;
  void SetDmg(float dmg);
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

  static constexpr int kShakePreset = 10;
};

}  // namespace game
