#pragma once
// The win panel: counts the level's coins up, credits coins and gems, advances the level counter,
// and runs a multiplier arrow over five reward slots that a rewarded advert can claim; then the
// result screen, the next level or home.

#include <array>
#include <string>

#include "engine/runtime/Component.h"

namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime
namespace engine::ui {
class Text;
}

namespace game {

class WinPanel : public engine::runtime::Component {
 public:
  std::array<engine::runtime::Transform*, 5> trnReward{};
  std::array<int, 5> numberXResources = {2, 3, 5, 3, 2};
  engine::runtime::Transform* trnArrow = nullptr;
  bool isRunning = false;
  float waitSec2 = 0.6f;
  float waitSec3 = 0.35f;
  float waitSec5 = 0.2f;
  int indexArrow = 0;
  engine::runtime::GameObject* objWatch = nullptr;
  engine::ui::Text* txtResourcesCollected = nullptr;
  engine::ui::Text* txtGem = nullptr;
  engine::ui::Text* txtResourceX = nullptr;
  float valueGold = 0;
  float valueGem = 0;
  int numberAdd = 1;
  engine::runtime::GameObject* skeletonWin2 = nullptr;  // the win banner
  engine::runtime::GameObject* parWin = nullptr;
  engine::runtime::GameObject* parCoin = nullptr;
  engine::runtime::GameObject* objDezezeX2 = nullptr;
  engine::runtime::GameObject* objUpgrade = nullptr;
  engine::runtime::GameObject* objNextLevel = nullptr;
  engine::runtime::GameObject* objResult = nullptr;
  engine::runtime::GameObject* objRewardChoose = nullptr;
  engine::runtime::CoroutineId corountine;
  std::string coinReward;
  std::string audio235;
  engine::runtime::GameObject* objBtnHome = nullptr;

  void ShowWin(int numberCoin, int numberGem);
  void EndRunArrow();
  void WatchedAdsIncreaseReward();
  void ClickContinue();
  void ShowResult();
  void NoThanks();
  void InterCompleteNothanks();
  void ClickHomeWin();

  // The coin amount the count-up shows now.
  float shownCoins() const { return shown_; }
  bool isCounting() const { return counting_; }

 private:
  engine::runtime::Routine IECountCoin(float target);
  engine::runtime::Routine IERunArrow();
  engine::runtime::Routine IEEndRunArrow();
  void WinRoute();
  void PlaceArrow();

  float shown_ = 0;
  bool counting_ = false;
};

}  // namespace game
