#pragma once
// The rocket button of the HUD (above fire). A press, by touch or by the "Rocket" virtual button
// (keyboard, gamepad), makes the hero fire the skill rocket, then the button cools down for 8 s:
// its ring fills and the seconds count down from 8, and it answers again when they run out.

#include <array>
#include <string>

#include "engine/render/ShapeDesc.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class SkillRocketController : public engine::runtime::Component {
 public:
  static constexpr int kCoolDownSeconds = 8;

  engine::ui::Image* imgSlider = nullptr;  // the cooldown ring, filled as it cools
  engine::ui::Text* txtTime = nullptr;
  std::array<engine::render::ShapeDesc, 2> sprOffOn{};
  engine::runtime::WaitForSeconds waitSec{1};
  engine::runtime::GameObject* skeletonAnim = nullptr;  // the button's graphic, popped when ready
  engine::runtime::GameObject* objShade = nullptr;      // dims the button while it cools
  std::string audioRocketReady;
  std::string audioChangeRocket;
  // The virtual button that fires the rocket.
  std::string buttonName = "Rocket";

  void Update() override;

  void SkillRocket();
  void ShowTime();

  // The cooldown is running (counting down).
  bool isCoolingDown() const { return coolingDown_; }

 private:
  engine::runtime::Routine IECoolDown();
  void PlaySound(const std::string& clip);
  bool coolingDown_ = false;
  engine::runtime::CoroutineId coolDown_;
};

}  // namespace game
