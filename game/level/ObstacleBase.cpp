#include "game/level/ObstacleBase.h"

namespace game {

void ObstacleBase::TakeDmg(float /*dmg*/, engine::runtime::Vec3 direction) {
  Push(direction, forceSpeed);
}

void ObstacleBase::OnUpdate() {}

void ObstacleBase::ChangeNewState(EnemyState /*enemyState*/) {}

engine::runtime::Vec3 ObstacleBase::ConvertPoint(engine::runtime::Vec3 point) {
  return point;
}

void ObstacleBase::Push(engine::runtime::Vec3 /*direction*/, float /*distance*/) {}

void ObstacleBase::PlayHitFeedback() {}

void ObstacleBase::PlayFx(const std::string& /*clip*/) {}

void ObstacleBase::ShakeCamera(int /*preset*/) {}

}  // namespace game
