#include "game/level/WallColision.h"

namespace game {

void WallColision::Awake() {}
void WallColision::OnDisable() {}
void WallColision::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}
void WallColision::Flash() {}
engine::runtime::Routine WallColision::IEFlash() {
  co_return;
}

}  // namespace game
