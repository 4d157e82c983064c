/*
 * Turns elapsed time into an on-off colour: Flash restarts the clock, Update advances it and
 * current reads it.
 */
#include "engine/anim/HurtFlash.h"

#include <cmath>

namespace engine::anim {

void HurtFlash::Flash() {
  time_ = 0;
  active_ = flashCount > 0 && interval > 0;
}

void HurtFlash::Stop() {
  active_ = false;
}

void HurtFlash::Update(float deltaTime) {
  if (!active_ || !std::isfinite(deltaTime) || deltaTime < 0) return;
  time_ += deltaTime;
  // The last blink needs no trailing off phase.
  if (time_ >= (2 * flashCount - 1) * interval) active_ = false;
}

runtime::Color HurtFlash::current() const {
  if (!active_) return runtime::Color::Clear();
  // At interval 0.06, time 0.07 is phase 1, off; time 0.13 is phase 2, on.
  int phase = static_cast<int>(std::floor(time_ / interval));
  return phase % 2 == 0 ? flashColor : runtime::Color::Clear();
}

}  // namespace engine::anim
