#include "game/enemies/bosses/SpiderTrainController.h"

namespace game {

void SpiderTrainController::OnAwake() {
  EnemyBase::OnAwake();
}
void SpiderTrainController::OverrideEnable() {
  EnemyBase::OverrideEnable();
}
void SpiderTrainController::OnUpdate() {
  EnemyBase::OnUpdate();
}
void SpiderTrainController::EnterRun() {}
void SpiderTrainController::ChangeNewState(EnemyState enemyState) {
  EnemyBase::ChangeNewState(enemyState);
}
void SpiderTrainController::ExitAttackBoss() {
  isUsingAttack = false;
}
void SpiderTrainController::TakeDmg(float dmg, Vec3 dir, bool isPlayerBuller) {
  EnemyBase::TakeDmg(dmg, dir, isPlayerBuller);
}
SpiderTrainController::Vec3 SpiderTrainController::ConvertPoint(Vec3 pos) {
  return EnemyBase::ConvertPoint(pos);
}
void SpiderTrainController::OnAnimationEvent(std::string_view) {}
void SpiderTrainController::OnDisable() {
  EnemyBase::OnDisable();
}
void SpiderTrainController::Attack1() {}
void SpiderTrainController::Attack3() {}
void SpiderTrainController::Tele() {}
void SpiderTrainController::NotTakeDmg() {}
void SpiderTrainController::CanTakeDmg() {}
void SpiderTrainController::Fire_Rocket_1() {
  FireRocket(1);
}
void SpiderTrainController::Fire_Rocket_2() {
  FireRocket(2);
}
void SpiderTrainController::Fire_Rocket_3() {
  FireRocket(3);
}
void SpiderTrainController::Fire_Rocket_4() {
  FireRocket(4);
}
void SpiderTrainController::Explosion() {}
void SpiderTrainController::DoSlowMotion() {}
void SpiderTrainController::FireRocket(int) {}
bool SpiderTrainController::IsTutorialLevel() {
  return false;
}

}  // namespace game
