#include "game/ui/WinPanel.h"

namespace game {

void WinPanel::ShowWin([[maybe_unused]] int numberCoin, [[maybe_unused]] int numberGem) {}
void WinPanel::EndRunArrow() {}
void WinPanel::WatchedAdsIncreaseReward() {}
void WinPanel::ClickContinue() {}
void WinPanel::ShowResult() {}
void WinPanel::NoThanks() {}
void WinPanel::InterCompleteNothanks() {}
void WinPanel::ClickHomeWin() {}
engine::runtime::Routine WinPanel::IECountCoin([[maybe_unused]] float target) {
  co_return;
}
engine::runtime::Routine WinPanel::IERunArrow() {
  co_return;
}
engine::runtime::Routine WinPanel::IEEndRunArrow() {
  co_return;
}
void WinPanel::WinRoute() {}
void WinPanel::PlaceArrow() {}

}  // namespace game
