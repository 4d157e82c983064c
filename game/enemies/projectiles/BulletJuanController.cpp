#include "game/enemies/projectiles/BulletJuanController.h"

namespace game {

void BulletJuanController::Awake() {}

void BulletJuanController::Shoot(engine::runtime::Vec3 /*direction*/, float /*dmg*/) {}

void BulletJuanController::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

engine::runtime::Routine BulletJuanController::IEDisable() {
  co_return;
}

}  // namespace game
