#pragma once
// The booster bar of the play scene: one slot per timed booster kind (damage, movement speed,
// attack speed) with a draining countdown, a screen-edge glow in the colour of the latest
// booster, and the booster given back to the hero when its time runs out.

#include <array>

#include "engine/render/ShapeDesc.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "game/core/Color32.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class BoosterUIController : public engine::runtime::Component {
 public:
  static constexpr int kKinds = 3;

  float timeBooster = 15;
  std::array<engine::runtime::GameObject*, kKinds> listObjBooster{};
  std::array<engine::ui::Image*, kKinds> listImageBg{};
  std::array<engine::ui::Image*, kKinds> listImgBooster{};
  std::array<engine::render::ShapeDesc, kKinds> sprBooster{};
  std::array<Color32, kKinds> colorGlowScreen{};
  engine::ui::Image* objGlowScreen = nullptr;
  std::array<int, kKinds> listIntBooster{-1, -1, -1};
  std::array<engine::runtime::CoroutineId, kKinds> listCorountine{};
  int lastestBooster = 0;

  template <class V>
  void Visit(V& v) {
    v("timeBooster", timeBooster);
    v("listObjBooster", listObjBooster);
    v("listImageBg", listImageBg);
    v("listImgBooster", listImgBooster);
    v("sprBooster", sprBooster);
    v("colorGlowScreen", colorGlowScreen);
    v("objGlowScreen", objGlowScreen);
  }

  // Builds the bar (slots top-left under the health bar, the glow over the whole screen) under
  // `canvasRoot` with its designer values, inactive slots and hidden glow.
  static BoosterUIController* Create(engine::ui::RectTransform& canvasRoot);

  // kind is an ObstacleType value 0..2; other values are ignored.
  void SetBooster(int kind);
  void ResetAll();

 private:
  engine::runtime::Routine IECountDown(int kind);
};

}  // namespace game
