#include "game/enemies/creeps/GreenController.h"

namespace game {

void GreenController::OverrideEnable() {}

void GreenController::OnUpdate() {}

void GreenController::EnterRun() {}

void GreenController::UpdateIdle() {}

void GreenController::ChangeNewState(EnemyState /*enemyState*/) {}

void GreenController::Fire() {}

void GreenController::Fire2() {}

void GreenController::Throw(engine::runtime::Transform* /*from*/, engine::runtime::Vec3& /*target*/) {}

bool GreenController::WallAhead(float /*length*/) const {
  return false;
}

}  // namespace game
