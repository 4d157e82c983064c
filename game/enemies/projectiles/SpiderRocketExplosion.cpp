/*
 * Holds empty bodies only, so no shake, hurt window or damage starts from this code.
 */
#include "game/enemies/projectiles/SpiderRocketExplosion.h"

namespace game {

void SpiderRocketExplosion::Awake() {}

void SpiderRocketExplosion::OnEnable() {}

void SpiderRocketExplosion::SetDmg(float /*dmg*/) {}

void SpiderRocketExplosion::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

}  // namespace game
