/*
 * Swings the local scale on a sine and adds a steady turn each frame, both in unscaled time.
 */
#include "game/ui/HudPulse.h"

#include <cmath>
#include <numbers>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace game {

void HudPulse::OnEnable() {
  phase_ = 0;  // every showing starts from rest
}

void HudPulse::Update() {
  float dt = engine::runtime::Time::unscaledDeltaTime();
  phase_ += dt;
  // A zero or negative period turns the pulse off instead of dividing by it.
  if (scaleAmplitude != 0 && period > 0) {
    float s = 1 + scaleAmplitude * std::sin(phase_ / period * 2 * std::numbers::pi_v<float>);
    transform().SetLocalScale({s, s});
  }
  if (spinDegreesPerSecond != 0) {
    transform().SetLocalRotation(std::fmod(transform().localRotation() + spinDegreesPerSecond * dt, 360.0f));
  }
}

}  // namespace game
