#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;

void PlayerController::Awake() {}
void PlayerController::Update() {}
void PlayerController::OnDestroy() {}
void PlayerController::OnApplicationFocus(bool) {}
void PlayerController::ResetState() {}
void PlayerController::ChangeSkinPlayer() {}
void PlayerController::GetGun() {}
void PlayerController::Move() {}
GameObject* PlayerController::GetNearestEnemy() {
  return nullptr;
}
void PlayerController::LockMove() {}
void PlayerController::TalkShow(Vec3) {}
void PlayerController::ShowWinAnim() {}
void PlayerController::ResetAnimator() {}
void PlayerController::HandleAnimationStateEvent(engine::anim::TrackEntry&, const engine::anim::Event&) {}
void PlayerController::OnEvent(const std::string&) {}
void PlayerController::PlayLoop(const std::string&) {}
void PlayerController::PlaySound(const std::string&) {}
bool PlayerController::IsFacingRight() const {
  return true;
}
void PlayerController::SetFacingRight(bool) {}
void PlayerController::Shoot() {}
void PlayerController::ShootAK() {}
Routine PlayerController::IEShotMultipleAK() {
  co_return;
}
float PlayerController::GetScaleTimeShootInAnim() {
  return 1;
}
void PlayerController::StopGunEffect() {}
void PlayerController::TakeDmg(float) {}
void PlayerController::WinGameNotRecieveDmg() {}
void PlayerController::ReviveCharacter() {}
void PlayerController::NotReviveCharacter() {}
void PlayerController::DoSlowMotion() {}
void PlayerController::DisappearMaskProtect() {}
void PlayerController::CaculatorStat() {}
void PlayerController::IncreaseBooster(int) {}
void PlayerController::ResetBooster(int) {}
void PlayerController::ResetAllBooster() {}
void PlayerController::RegenHpAbility() {}
void PlayerController::UsingSkillRocket() {}
void PlayerController::OutStateSkillRocket() {}
float PlayerController::GetDmgSkillRocket() {
  return 0;
}
Routine PlayerController::IEAppear() {
  co_return;
}
Routine PlayerController::IEWaitTalk(Vec3) {
  co_return;
}
Routine PlayerController::IEStopGunEffectNextFrame() {
  co_return;
}
Routine PlayerController::IERevive() {
  co_return;
}
Routine PlayerController::IENotRevive() {
  co_return;
}
Routine PlayerController::IELoseAfterDeath() {
  co_return;
}
Routine PlayerController::IESlowMotion() {
  co_return;
}
void PlayerController::TweenCameraSize(float, float, void (*)(PlayerController&)) {}
void PlayerController::SetAnimatorFloat(const char*, float) {}
void PlayerController::SetAnimatorBool(const char*, bool) {}
void PlayerController::SetAnimatorInt(const char*, int) {}
void PlayerController::SetAnimatorTrigger(const char*) {}
void PlayerController::ResetAnimatorTrigger(const char*) {}
void PlayerController::ClearTrack1() {}
void PlayerController::PlaySoundFX(const std::string&) {}
void PlayerController::ShakeCamera(int, bool) {}
void PlayerController::LoadTables() {}
void PlayerController::FireAKBullet(Vec3, Vec3, float) {}

}  // namespace game
