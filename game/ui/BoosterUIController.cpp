#include "game/ui/BoosterUIController.h"

namespace game {

BoosterUIController* BoosterUIController::Create(engine::ui::RectTransform&) {
  return nullptr;
}
void BoosterUIController::SetBooster(int) {}
void BoosterUIController::ResetAll() {}
engine::runtime::Routine BoosterUIController::IECountDown(int) {
  co_return;
}

}  // namespace game
