#pragma once
// A laser gate between chapters. GameManager closes it behind the hero (OffToOn) and opens it
// when the chapter is cleared (OnToOff); colliderWall blocks the way while it is on. The beams
// are the drawables under the child "Beams": they grow in when the gate switches on, flicker
// while on and collapse when it switches off.

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "game/core/LaserGateState.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::physics {
class Collider2D;
}
namespace engine::render {
class SpriteRenderer;
}

namespace game {

class LaserGate : public engine::runtime::Component {
 public:
  static constexpr float kSwitchTime = 0.35f;

  // With a rig: "Off_To_On"/"On_To_Off" then "Idle_On"/"Idle_Off", whose events "On_Sound" and
  // "Off_Sound" play the clips. Without one the beams under "Beams" are drawn and the clips play
  // as the switch starts.
  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;
  engine::physics::Collider2D* colliderWall = nullptr;
  std::string audioCheckPointOn;
  std::string audioCheckPointOff;
  // The state saved in the map: whether the gate starts on (blocking).
  bool startOn = false;

  template <class V>
  void Visit(V& v) {
    v("skeletonAnim", skeletonAnim);
    v("colliderWall", colliderWall);
    v("audioCheckPointOn", audioCheckPointOn);
    v("audioCheckPointOff", audioCheckPointOff);
    v("startOn", startOn);
  }

  void Awake() override;
  void Update() override;
  void SetStateGate(LaserGateState state);
  bool isOn() const { return on_; }
  // Drawn strength of the beams, 0 (gone) to 1 (full).
  float beamStrength() const { return beam_; }

  // Animation events of the gate's switch: "On_Sound" and "Off_Sound".
  void OnAnimationEvent(const std::string& name);

 private:
  void ApplyLook();
  bool HasRig() const;
  std::vector<engine::render::SpriteRenderer*> beams_;
  std::vector<float> beamAlpha_;  // each beam's own alpha at full strength
  std::vector<engine::render::SpriteRenderer*> lamps_;
  bool on_ = false;
  float beam_ = 0;
  float time_ = 0;
};

}  // namespace game
