/*
 * Turns the time since the last enable into a uniform local scale, applying the starting size
 * already in OnEnable so a reused disc does not first show its old size.
 */
#include "game/enemies/bosses/WarningFill.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace game {

void WarningFill::OnEnable() {
  age_ = 0;
  Apply();
}

void WarningFill::Update() {
  age_ += engine::runtime::Time::deltaTime();
  Apply();
}

float WarningFill::secondsLeft() const {
  const float span = std::isfinite(duration) && duration > 0 ? duration : 1.0f;
  return std::max(0.0f, span - age_);
}

void WarningFill::Apply() {
  const float span = std::isfinite(duration) && duration > 0 ? duration : 1.0f;
  const float u = std::clamp(age_ / span, 0.0f, 1.0f);
  // With duration 2 and from 0.15, an age of 1 gives u 0.5 and scale 0.575.
  const float s = std::lerp(std::clamp(from, 0.0f, 1.0f), 1.0f, u);
  transform().SetLocalScale(engine::runtime::Vec2(s, s));
}

}  // namespace game
