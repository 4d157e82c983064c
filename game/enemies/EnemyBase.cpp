#include "game/enemies/EnemyBase.h"

namespace game {

void EnemyBase::Awake() {}

void EnemyBase::OnEnable() {}

void EnemyBase::Update() {}

void EnemyBase::OnDisable() {}

void EnemyBase::OnAwake() {}

void EnemyBase::OverrideEnable() {}

void EnemyBase::OnUpdate() {}

void EnemyBase::TakeDmg(float /*dmg*/, engine::runtime::Vec3 /*dir*/, bool /*isPlayerBuller*/) {}

void EnemyBase::EnterRun() {}

void EnemyBase::ChangeNewState(EnemyState /*enemyState*/) {}

engine::runtime::Vec3 EnemyBase::ConvertPoint(engine::runtime::Vec3 pos) {
  return pos;
}

void EnemyBase::UpdateIdle() {}

void EnemyBase::ExitAttackBoss() {}

float EnemyBase::GetDmgSkill(int /*boxIndex*/) {
  return 0;
}

void EnemyBase::Attack() {}

void EnemyBase::EnterSpawnEnemy() {}

void EnemyBase::ExitSpawnEnemy() {}

void EnemyBase::ShowHideGauge() {}

void EnemyBase::StopHurt() {}

void EnemyBase::CallExitHitting() {}

float EnemyBase::FacingX() const {
  return 0;
}

void EnemyBase::SetFacingX(float /*sign*/) {}

void EnemyBase::PlayAnimation(std::string_view /*name*/, bool /*loop*/) {}

void EnemyBase::ApplyStateTriggers(EnemyState /*state*/) {}

void EnemyBase::ResetAllTriggers() {}

void EnemyBase::RestartAnimator() {}

void EnemyBase::TakeStatsFromTable() {}

bool EnemyBase::HeroPosition(engine::runtime::Vec3& /*out*/) const {
  return false;
}

float EnemyBase::DistanceToHero() const {
  return 0;
}

void EnemyBase::FaceHero() {}

void EnemyBase::SetGaugeAlpha(float /*alpha*/) {}

void EnemyBase::PlaySound(const std::string& /*clip*/) const {}

void EnemyBase::MoveTowards(engine::runtime::Vec3 /*target*/) {}

bool EnemyBase::IsDefenseMode() {
  return false;
}

engine::runtime::Routine EnemyBase::IEGaugeFade() {
  co_return;
}

engine::runtime::Routine EnemyBase::IEExitHitting() {
  co_return;
}

}  // namespace game
