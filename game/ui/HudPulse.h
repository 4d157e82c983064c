#pragma once
// Keeps a piece of interface alive on its own clock: a gentle scale pulse and/or a steady spin in
// real time, so it moves while the game is paused and no "kill all tweens" can stop it.

#include "engine/runtime/Component.h"

namespace game {

class HudPulse : public engine::runtime::Component {
 public:
  float scaleAmplitude = 0;  // 0.1 swings the scale between 0.9 and 1.1
  float period = 1;          // seconds per pulse
  float spinDegreesPerSecond = 0;

  void OnEnable() override;
  void Update() override;

 private:
  float phase_ = 0;
};

}  // namespace game
