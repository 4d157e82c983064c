/*
 * Holds empty bodies only: nothing here shakes the camera, opens a trigger or deals damage.
 */
#include "game/enemies/projectiles/BombExplosion.h"

namespace game {

void BombExplosion::Awake() {}

void BombExplosion::OnEnable() {}

void BombExplosion::SetDmg(float /*dmg*/) {}

void BombExplosion::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

}  // namespace game
