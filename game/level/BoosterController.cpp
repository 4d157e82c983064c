#include "game/level/BoosterController.h"

namespace game {

void BoosterController::Awake() {}
void BoosterController::Update() {}
void BoosterController::TakeDmg(float /*dmg*/, engine::runtime::Vec3 /*direction*/) {}
void BoosterController::OnUpdate() {}
void BoosterController::ChangeNewState(EnemyState /*enemyState*/) {}
void BoosterController::Explosion() {}
const char* BoosterController::DropPoolName(ObstacleType /*type*/) {
  return "";
}

}  // namespace game
