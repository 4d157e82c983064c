#pragma once
// The play scene's quit warning: back to the pause menu, or home through the quit placement.

#include "engine/runtime/Component.h"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

class PauseUIController;

class PanelQuit : public engine::runtime::Component {
 public:
  engine::ui::CanvasGroup* cgThis = nullptr;
  PauseUIController* pauseMenu = nullptr;

  void ShowPanelQuit();
  void ClickCancel();
  void ClickExit();
};

}  // namespace game
