#pragma once
// The pooled blast of a barrel: on each activation its trigger is live for 0.1 s and hurts every
// enemy and shootable obstacle inside with the hero's rocket damage.

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace engine::physics {
class Collider2D;
}

namespace game {

class BarrelExplosion : public engine::runtime::Component {
 public:
  static constexpr float kLiveTime = 0.1f;
  static constexpr int kShakePreset = 4;
  static constexpr int kEnemyLayer = 6;

  engine::physics::Collider2D* m_collider = nullptr;

  template <class V>
  void Visit(V& v) {
    v("m_collider", m_collider);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 private:
  engine::runtime::Routine IEBlast();
};

}  // namespace game
