#include "game/level/BarrelController.h"

namespace game {

void BarrelController::Awake() {}
void BarrelController::Update() {}
void BarrelController::TakeDmg(float /*dmg*/, engine::runtime::Vec3 /*direction*/) {}
void BarrelController::OnUpdate() {}
void BarrelController::ChangeNewState(EnemyState /*enemyState*/) {}
engine::runtime::Routine BarrelController::IEExplosion() {
  co_return;
}

}  // namespace game
