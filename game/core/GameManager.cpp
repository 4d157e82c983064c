#include "game/core/GameManager.h"

#include "game/level/LevelMapData.h"

namespace game {

void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::OnDestroy() {}
void GameManager::LoadLevelWithIndex([[maybe_unused]] int index) {}
void GameManager::CutSceneComplete() {}
void GameManager::LoadMap([[maybe_unused]] int index) {}
void GameManager::NextLevel() {}
void GameManager::LoadNewLevel() {}
void GameManager::ClickReplay() {}
void GameManager::CheckPointCollision([[maybe_unused]] bool isChangeCurrentLaserGate,
                                      [[maybe_unused]] bool isChangeNextLaserGate) {}
void GameManager::SpawnEnemy() {}
void GameManager::CheckClearEnemey() {}
float GameManager::GetXValueWave() const {
  return 0;
}
float GameManager::GetYValueWave() const {
  return 0;
}
void GameManager::Reset() {}
void GameManager::ShowUIController() {}
void GameManager::HideUIController() {}
void GameManager::ShowBlack() {}
void GameManager::HideBlack() {}
void GameManager::OnWinGameEvent() {}
void GameManager::ShowWin() {}
void GameManager::ShowWinProtect() {}
void GameManager::CheckIsWinGameAfterRevive() {}
void GameManager::ShowResultAfterShowInter() {}
void GameManager::ShowRevive() {}
void GameManager::ShowAdsRevive() {}
void GameManager::WatchedAdsReviveComplete() {}
void GameManager::ClickNoThankRevive() {}
void GameManager::InterCompleteNotRevive() {}
void GameManager::CompleteClickNoThanks() {}
void GameManager::ShowLose() {}
void GameManager::StartCaculatorExp() {}
void GameManager::ShowExp([[maybe_unused]] int numberExp) {}
void GameManager::ShowCoin([[maybe_unused]] float numberCoin) {}
void GameManager::ShowGem([[maybe_unused]] float numberGem) {}
void GameManager::DropExpCoin([[maybe_unused]] CreepID creepID,
                              [[maybe_unused]] engine::runtime::Vec3 position) {}
void GameManager::ResultShowAbility() {}
void GameManager::ShowHP([[maybe_unused]] float currentHP, [[maybe_unused]] float maxHP) {}
void GameManager::ShowHpBoss([[maybe_unused]] float currentHP, [[maybe_unused]] float maxHP) {}
void GameManager::BossDie() {}
void GameManager::ShowRocketPick() {}
void GameManager::ShowDropBoosterPopup([[maybe_unused]] int type) {}
void GameManager::EndClickUpgradeGun() {}
void GameManager::ShowLoadFault([[maybe_unused]] const std::string& message) {}
std::string GameManager::CheckMapFitsLevel() const {
  return {};
}
engine::runtime::Routine GameManager::IELoadLevel([[maybe_unused]] int index,
                                                  [[maybe_unused]] MapSource source,
                                                  [[maybe_unused]] bool replay) {
  co_return;
}
engine::runtime::Routine GameManager::IESpawnEnemy() {
  co_return;
}
engine::runtime::Routine GameManager::IEBossAppear() {
  co_return;
}
engine::runtime::Routine GameManager::IEShowAbility() {
  co_return;
}
engine::runtime::Routine GameManager::IEResultShowAbility() {
  co_return;
}
engine::runtime::Routine GameManager::IEMissionComplete() {
  co_return;
}
engine::runtime::Routine GameManager::IEDefenseCountdown() {
  co_return;
}
engine::runtime::Routine GameManager::IETimeDefense() {
  co_return;
}
engine::runtime::Routine GameManager::IEDefenseWin() {
  co_return;
}
engine::runtime::Routine GameManager::IEDefenseTimeUpNoEnemy() {
  co_return;
}
engine::runtime::Routine GameManager::IEReviveCountdown() {
  co_return;
}
engine::runtime::Routine GameManager::IEWallExplosion() {
  co_return;
}
engine::runtime::Routine GameManager::IERocketTutorial() {
  co_return;
}
bool GameManager::BuildMap([[maybe_unused]] const nlohmann::json& prefab,
                           [[maybe_unused]] const std::string& address, [[maybe_unused]] std::string* error) {
  return false;
}
void GameManager::SetWorldLabel() {}
void GameManager::UpdateExpBar([[maybe_unused]] bool tweenReal) {}
void GameManager::StopLevelRoutines() {}
void GameManager::OpenGate([[maybe_unused]] int index) {}
void GameManager::CloseGate([[maybe_unused]] int index) {}
void GameManager::ApplyFightMode() {}

}  // namespace game
