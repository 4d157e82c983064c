#pragma once
// A boss blast (pools "SpiderRocketExplosion", "VevedorAttack1Effect", "VevedorAttack2Effect"):
// as BombExplosion, with the heavier camera shake.

#include "engine/runtime/Component.h"

namespace game {

class SpiderRocketExplosion : public engine::runtime::Component {
 public:
  engine::physics::Collider2D* m_collider = nullptr;
  float damage = 0;
  int indexShake = 3;

  template <class V>
  void Visit(V& v) {
    v("indexShake", indexShake);
  }

  void Awake() override;
  void OnEnable() override;
  void SetDmg(float dmg);
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

  static constexpr int kShakePreset = 3;
};

}  // namespace game
