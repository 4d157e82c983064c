#include "game/enemies/projectiles/BulletBombTest.h"

namespace game {

void BulletBombTest::Shot(engine::runtime::Vec3 /*posPlayer*/) {}

}  // namespace game
