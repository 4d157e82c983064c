#pragma once
// The gunner's straight shot (pool "BulletJuan"): flies at fireForce units per second for
// timeDisable seconds; stops at the hero, a bin or an obstacle, passes through anything else
// (showing an impact there).

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class BulletJuanController : public engine::runtime::Component {
 public:
  engine::physics::Rigidbody2D* rig = nullptr;
  float timeDisable = 2.5f;
  engine::runtime::WaitForSeconds waitDisable;
  float fireForce = 7;
  float m_dmg = 0;
  float colliderRadius = 0.15f;

  template <class V>
  void Visit(V& v) {
    v("timeDisable", timeDisable);
    v("fireForce", fireForce);
    v("colliderRadius", colliderRadius);
  }

  void Awake() override;
  void Shoot(engine::runtime::Vec3 direction, float dmg);
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 private:
  engine::runtime::Routine IEDisable();
  engine::runtime::CoroutineId lifetime_;
};

}  // namespace game
