#pragma once
// Base of the hero's pooled projectiles: a 2D body that flies by itself and returns to its pool
// by deactivating, on impact or when its lifetime runs out (ExtendWhenDisable first).

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class BulletBase : public engine::runtime::Component {
 public:
  engine::physics::Rigidbody2D* rig = nullptr;
  float timeDisable = 0.5f;  // lifetime in seconds
  engine::runtime::WaitForSeconds waitDisable{0.5f};
  float fireForce = 0;
  bool isBulletPlayer = true;

  // The trigger made at wake when the object has no body of its own (prefabs name only game
  // components): a dynamic body without gravity, so contacts with every kind of body report.
  float colliderRadius = 0.08f;

  template <class V>
  void Visit(V& v) {
    v("timeDisable", timeDisable);
    v("colliderRadius", colliderRadius);
    v("fireForce", fireForce);
    v("isBulletPlayer", isBulletPlayer);
  }

  void Awake() override;

  // direction is the full velocity (speed applied).
  virtual void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller);
  // Runs when the lifetime ends, just before the object deactivates.
  virtual void ExtendWhenDisable();

  engine::runtime::Routine AutoDisable();

 protected:
  // True for what a hero's shot never strikes: the hero and the other shots.
  static bool IsFriendly(engine::physics::Collider2D& other);
  // Places a pooled effect (by pool name) and activates it.
  static void PlaceEffect(const char* pool, engine::runtime::Vec2 position, float rotation = 0);
};

}  // namespace game
