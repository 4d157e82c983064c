#include "game/enemies/creeps/CaptainFiddleController.h"

namespace game {

void CaptainFiddleController::OnAwake() {}

void CaptainFiddleController::OverrideEnable() {}

void CaptainFiddleController::OnUpdate() {}

void CaptainFiddleController::EnterRun() {}

void CaptainFiddleController::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

}  // namespace game
