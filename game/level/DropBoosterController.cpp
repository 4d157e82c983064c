#include "game/level/DropBoosterController.h"

namespace game {

void DropBoosterController::Awake() {}
void DropBoosterController::OnEnable() {}
void DropBoosterController::Update() {}
void DropBoosterController::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}
bool DropBoosterController::isTakeable() const {
  return !taken_;
}
engine::runtime::Routine DropBoosterController::IEAppear() {
  co_return;
}

}  // namespace game
