#include "game/enemies/creeps/JumboJoshController.h"

namespace game {

void JumboJoshController::OverrideEnable() {}

void JumboJoshController::OnUpdate() {}

void JumboJoshController::EnterRun() {}

void JumboJoshController::UpdateIdle() {}

void JumboJoshController::ChangeNewState(EnemyState /*enemyState*/) {}

void JumboJoshController::Attack() {}

engine::runtime::Vec3 JumboJoshController::PickWanderPoint(float /*nearSpreadX*/,
                                                           float /*heroSpreadX*/) const {
  return {};
}

void JumboJoshController::BrawlerUpdateIdle(bool /*runWhileCooling*/) {}

void JumboJoshController::BrawlerEnterRun(float /*wallRay*/, float /*nearSpreadX*/, float /*heroSpreadX*/) {}

void JumboJoshController::BrawlerChangeNewState(EnemyState /*enemyState*/, bool /*defenseAttackEndsIdle*/) {}

bool JumboJoshController::CanStrike(float /*levelTolerance*/) const {
  return false;
}

void JumboJoshController::Strike() {}

}  // namespace game
