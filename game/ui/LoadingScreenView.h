#pragma once
// The loading screen's look: a full-screen backdrop with the game's name and a progress bar,
// on a canvas above everything else. Returns the slider and group the loading screen drives.

namespace engine::runtime {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Slider;
}  // namespace engine::ui

namespace game {

struct LoadingScreenParts {
  engine::ui::Slider* slider = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
};

LoadingScreenParts BuildLoadingScreenView(engine::runtime::GameObject& owner);

}  // namespace game
