#pragma once
// The pause menu of the play scene: music, sound and vibration switches, the abilities taken in
// this level, and the way home through the quit warning.

#include <array>

#include "engine/render/TextureRegion.h"
#include "engine/runtime/Component.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace game {

class PauseUIController : public engine::runtime::Component {
 public:
  std::array<engine::ui::Image*, 6> listIconAbility{};  // in AbilityName order
  engine::ui::CanvasGroup* cgWarningQuit = nullptr;
  engine::ui::CanvasGroup* cgThis = nullptr;
  // Index 0 = off, 1 = on. Without sprites the switch images change colour instead.
  std::array<engine::render::TextureRegion, 2> sprOffOnMusic{};
  std::array<engine::render::TextureRegion, 2> sprOffOnSoundFx{};
  std::array<engine::render::TextureRegion, 2> sprOffOnVibrate{};
  engine::ui::Image* imgMusic = nullptr;
  engine::ui::Image* imgSoundFx = nullptr;
  engine::ui::Image* imgVibrate = nullptr;
  bool grayMaterial = true;  // taken abilities in colour, the others greyed

  void Start() override;

  void ShowPause();
  void Resume();
  void ClickHome();
  void ClickHomePopupWin();
  void ClickHomePopupLose();
  void ClickMusic();
  void ClickSound();
  void ClickVibrate();

  // Whether ability icon i is greyed (the hero has not taken it).
  bool IsAbilityGreyed(int i) const;

 private:
  void ShowSwitch(engine::ui::Image* image, const std::array<engine::render::TextureRegion, 2>& sprites,
                  bool on);

  std::array<bool, 6> greyed_{true, true, true, true, true, true};
};

}  // namespace game
