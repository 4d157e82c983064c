#pragma once
// The lose panel: credits the coins and gems collected before the hero fell, counts them up,
// then offers replay or home.

#include "engine/runtime/Component.h"

namespace engine::runtime {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

class LosePanel : public engine::runtime::Component {
 public:
  engine::ui::Text* txtGoldCollected = nullptr;
  engine::ui::Text* txtGemCollected = nullptr;
  engine::runtime::GameObject* parCoin = nullptr;
  engine::runtime::GameObject* objBtnResult = nullptr;
  engine::runtime::GameObject* objDezezeX2 = nullptr;
  engine::runtime::GameObject* objUpgrade = nullptr;
  engine::runtime::GameObject* objReplay = nullptr;

  void ShowLose(int numberCoin, int numberGem);
  void Replay();
  void InterCompleteReplay();
  void ClickHomeLosePanel();

  bool isCounting() const { return counting_ > 0; }

 private:
  engine::runtime::Routine IECount(engine::ui::Text* label, float target, const char* tag, bool isCoin);

  int counting_ = 0;
};

}  // namespace game
