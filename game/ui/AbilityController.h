#pragma once
// The tester's ability panel: opens over a paused game, takes counts for the hero's abilities
// and an optional level to load, and applies them on close. Reached from a small button the HUD
// shows when the stored preference "Tester" is 1.

#include "engine/runtime/Component.h"

namespace engine::ui {
class CanvasGroup;
class InputField;
}  // namespace engine::ui

namespace game {

class AbilityController : public engine::runtime::Component {
 public:
  engine::ui::CanvasGroup* cgThis = nullptr;
  engine::ui::InputField* inputMultiShoot = nullptr;
  engine::ui::InputField* inputDoubleBullet = nullptr;
  engine::ui::InputField* inputAttackDmgBoost = nullptr;
  engine::ui::InputField* inputAttackSpeedBoost = nullptr;
  engine::ui::InputField* inputHPBoost = nullptr;
  engine::ui::InputField* inputLevel = nullptr;

  void Start() override;

  void OpenAbilityPanel();
  void CloseAbilityPanel();
};

}  // namespace game
