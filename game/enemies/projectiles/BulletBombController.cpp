#include "game/enemies/projectiles/BulletBombController.h"

namespace game {

void BulletBombController::Awake() {}

void BulletBombController::Shoot(engine::runtime::Vec3 /*point*/, float /*angle*/) {}

void BulletBombController::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

engine::runtime::Routine BulletBombController::IELifetime() {
  co_return;
}

}  // namespace game
