/*
 * Writes the shared clock gTime that the inline getters read. BeginFrame moves the scaled and real
 * clocks together: 0.02 s at timeScale 0.5 adds 0.02 to unscaledTime and 0.01 to time.
 */
#include "engine/runtime/Time.h"

#include <cmath>

namespace engine::runtime {

using detail::gTime;

void Time::SetTimeScale(float scale) {
  gTime.timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}
void Time::SetFixedDeltaTime(float step) {
  // A bad step leaves the previous one in force.
  if (std::isfinite(step) && step > 0) gTime.fixedDeltaTime = step;
}
void Time::SetTargetFrameRate(int fps) {
  gTime.targetFrameRate = fps;
}

void Time::BeginFrame(float realSeconds) {
  // The frame still counts, but neither clock moves.
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  gTime.frameCount++;
  gTime.unscaledDeltaTime = realSeconds;
  gTime.deltaTime = realSeconds * gTime.timeScale;
  gTime.unscaledTime += realSeconds;
  gTime.time += gTime.deltaTime;
}
void Time::SetInFixedStep(bool on) {
  gTime.inFixed = on;
}
void Time::Reset() {
  gTime = detail::TimeState{};
}

}  // namespace engine::runtime
