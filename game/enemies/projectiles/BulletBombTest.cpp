/*
 * Sends the object to the target's x and y; xy() drops the depth.
 */
#include "game/enemies/projectiles/BulletBombTest.h"

#include "engine/tween/TransformTweens.h"

namespace game {

void BulletBombTest::Shot(engine::runtime::Vec3 posPlayer) {
  engine::tween::DOJump(transform(), posPlayer.xy(), 1.0f, 1, 0.5f);
}

}  // namespace game
