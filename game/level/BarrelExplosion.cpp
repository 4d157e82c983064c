#include "game/level/BarrelExplosion.h"

namespace game {

void BarrelExplosion::Awake() {}
void BarrelExplosion::OnEnable() {}
void BarrelExplosion::OnDisable() {}
void BarrelExplosion::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}
engine::runtime::Routine BarrelExplosion::IEBlast() {
  co_return;
}

}  // namespace game
