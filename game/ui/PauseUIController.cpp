#include "game/ui/PauseUIController.h"

namespace game {

void PauseUIController::Start() {}
void PauseUIController::ShowPause() {}
void PauseUIController::Resume() {}
void PauseUIController::ClickHome() {}
void PauseUIController::ClickHomePopupWin() {}
void PauseUIController::ClickHomePopupLose() {}
void PauseUIController::ClickMusic() {}
void PauseUIController::ClickSound() {}
void PauseUIController::ClickVibrate() {}
bool PauseUIController::IsAbilityGreyed([[maybe_unused]] int i) const {
  return false;
}
void PauseUIController::ShowSwitch(
    [[maybe_unused]] engine::ui::Image* image,
    [[maybe_unused]] const std::array<engine::render::TextureRegion, 2>& sprites, [[maybe_unused]] bool on) {}

}  // namespace game
