#include "game/enemies/creeps/ToiletManController.h"

namespace game {

void ToiletManController::OnUpdate() {}

void ToiletManController::EnterRun() {}

void ToiletManController::UpdateIdle() {}

void ToiletManController::ChangeNewState(EnemyState /*enemyState*/) {}

void ToiletManController::Attack() {}

}  // namespace game
