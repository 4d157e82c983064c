#include "engine/runtime/Time.h"

#include <cmath>

namespace engine::runtime {

namespace {
struct State {
  float timeScale = 1;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  float fixedDeltaTime = 1.0f / 60.0f;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixed = false;
};
State gTime;
}  // namespace

float Time::timeScale() {
  return gTime.timeScale;
}
void Time::SetTimeScale(float scale) {
  gTime.timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}
float Time::deltaTime() {
  return gTime.inFixed ? gTime.fixedDeltaTime * gTime.timeScale : gTime.deltaTime;
}
float Time::unscaledDeltaTime() {
  return gTime.unscaledDeltaTime;
}
float Time::time() {
  return static_cast<float>(gTime.time);
}
float Time::unscaledTime() {
  return static_cast<float>(gTime.unscaledTime);
}
float Time::fixedDeltaTime() {
  return gTime.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
  if (std::isfinite(step) && step > 0) gTime.fixedDeltaTime = step;
}
uint64_t Time::frameCount() {
  return gTime.frameCount;
}
int Time::targetFrameRate() {
  return gTime.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
  gTime.targetFrameRate = fps;
}
bool Time::inFixedStep() {
  return gTime.inFixed;
}

void Time::BeginFrame(float realSeconds) {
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
  gTime = State{};
}

}  // namespace engine::runtime
