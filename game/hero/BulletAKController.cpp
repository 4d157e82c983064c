#include "game/hero/BulletAKController.h"

namespace game {

void BulletAKController::Shoot(engine::runtime::Vec3, bool) {}
void BulletAKController::ExtendWhenDisable() {}
void BulletAKController::OnTriggerEnter2D(engine::physics::Collider2D&) {}

}  // namespace game
