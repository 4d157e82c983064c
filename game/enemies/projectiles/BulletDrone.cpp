#include "game/enemies/projectiles/BulletDrone.h"

namespace game {

void BulletDrone::Awake() {}

void BulletDrone::Shoot(engine::runtime::Vec3 /*direction*/, float /*dmg*/) {}

void BulletDrone::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

engine::runtime::Routine BulletDrone::IEDisable() {
  co_return;
}

}  // namespace game
