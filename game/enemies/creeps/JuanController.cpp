#include "game/enemies/creeps/JuanController.h"

namespace game {

void JuanController::OnAwake() {}

void JuanController::OverrideEnable() {}

void JuanController::EnterRun() {}

void JuanController::UpdateIdle() {}

void JuanController::ChangeNewState(EnemyState /*enemyState*/) {}

void JuanController::Fire() {}

}  // namespace game
