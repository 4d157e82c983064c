#include "game/ui/AbilityController.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "game/core/GameManager.h"
#include "game/core/LevelData.h"
#include "game/hero/PlayerController.h"

namespace game {

namespace {

// A whole number typed by the tester; nothing for an empty or unreadable field.
std::optional<int> ReadInt(const engine::ui::InputField* field) {
  if (!field || field->text().empty()) return std::nullopt;
  const std::string& s = field->text();
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

void AbilityController::Start() {
  if (!cgThis) cgThis = GetComponent<engine::ui::CanvasGroup>();
}

void AbilityController::OpenAbilityPanel() {
  if (cgThis) cgThis->Show();
  engine::runtime::Time::SetTimeScale(0);
}

void AbilityController::CloseAbilityPanel() {
  if (PlayerController* hero = PlayerController::THIS) {
    // Multi-shot and double bullet come in one step only; the boosts in any count.
    if (auto v = ReadInt(inputMultiShoot); v && (*v == 0 || *v == 1)) hero->abiMultiShoot = *v;
    if (auto v = ReadInt(inputDoubleBullet); v && (*v == 0 || *v == 1)) hero->abiDoubleBullet = *v;
    if (auto v = ReadInt(inputAttackDmgBoost); v && *v >= 0) hero->abiAttackDmgBoost = *v;
    if (auto v = ReadInt(inputAttackSpeedBoost); v && *v >= 0) hero->abiAttackSpeedBoost = *v;
    if (auto v = ReadInt(inputHPBoost); v && *v >= 0) hero->abiHealthBoost = *v;
  }
  if (auto level = ReadInt(inputLevel); level && *level >= 0 && *level < LevelData::kLevelCount) {
    // The next-level load reads the map from storage, whichever level was preloaded.
    if (GameManager* gm = GameManager::THIS) {
      gm->maxBigMapOpen = *level - 1;
      gm->LoadNewLevel();
    }
  }
  if (PlayerController::THIS) PlayerController::THIS->CaculatorStat();
  engine::runtime::Time::SetTimeScale(1);
  if (cgThis) cgThis->Hide();
}

}  // namespace game
