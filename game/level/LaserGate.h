#pragma once
// A laser gate between chapters. GameManager closes it behind the hero (OffToOn) and opens it
// when the chapter is cleared (OnToOff); colliderWall blocks the way while it is on.

#include <string>

#include "engine/runtime/Component.h"
#include "game/core/LaserGateState.h"

namespace engine::physics {
class Collider2D;
}

namespace game {

class LaserGate : public engine::runtime::Component {
 public:
  engine::physics::Collider2D* colliderWall = nullptr;
  std::string audioCheckPointOn;
  std::string audioCheckPointOff;
  // The state saved in the map: whether the gate starts on (blocking).
  bool startOn = false;

  template <class V>
  void Visit(V& v) {
    v("colliderWall", colliderWall);
    v("audioCheckPointOn", audioCheckPointOn);
    v("audioCheckPointOff", audioCheckPointOff);
    v("startOn", startOn);
  }

  void Awake() override;
  void Update() override;
  void SetStateGate(LaserGateState state);
  bool isOn() const { return on_; }

  // Animation events of the gate's switch.
  void OnAnimationEvent(const std::string& name);

 private:
  void ApplyLook(float beamStrength);
  bool on_ = false;
  float beam_ = 0;        // drawn strength of the beams, 0..1
  float beamTarget_ = 0;  // where the switch is taking it
  float flicker_ = 0;
};

}  // namespace game
