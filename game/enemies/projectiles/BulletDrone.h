#pragma once
// The drone's straight shot (pool "BulletDrone"), turned to its direction; it hurts only the
// hero and passes through everything else.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class BulletDrone : public engine::runtime::Component {
 public:
  engine::physics::Rigidbody2D* rig = nullptr;
  float timeDisable = 2.5f;
  engine::runtime::WaitForSeconds waitDisable;
  float fireForce = 6;
  float m_dmg = 0;
  float colliderRadius = 0.15f;
  float angle = 0;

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
