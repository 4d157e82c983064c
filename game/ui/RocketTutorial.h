#pragma once
// Shown once when the rocket gun is unlocked: the game pauses under a dark mask with a hole over
// the rocket button and a pointing hand; tapping the button fires the first rocket, resumes the
// game and removes the tutorial for good.

#include "engine/runtime/Component.h"

namespace game {

class SkillRocketController;

class RocketTutorial : public engine::runtime::Component {
 public:
  engine::runtime::GameObject* objMask = nullptr;  // the dark mask with its hole
  SkillRocketController* skillRocket = nullptr;    // fired by the tutorial's tap

  void OnDestroy() override;

  void ShowRocketTutorial();
  void ClickRocket();

  bool isShown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace game
