#include "game/ui/LosePanel.h"

namespace game {

void LosePanel::ShowLose([[maybe_unused]] int numberCoin, [[maybe_unused]] int numberGem) {}
void LosePanel::Replay() {}
void LosePanel::InterCompleteReplay() {}
void LosePanel::ClickHomeLosePanel() {}
engine::runtime::Routine LosePanel::IECount([[maybe_unused]] engine::ui::Text* label,
                                            [[maybe_unused]] float target, [[maybe_unused]] const char* tag,
                                            [[maybe_unused]] bool isCoin) {
  co_return;
}

}  // namespace game
