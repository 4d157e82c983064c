#include "game/enemies/projectiles/BulletGreen.h"

namespace game {

void BulletGreen::Shoot(float /*dmg*/) {}

void BulletGreen::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

}  // namespace game
