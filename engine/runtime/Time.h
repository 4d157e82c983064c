#pragma once
// Frame time as the game reads it. The application loop (or a test) advances it once per frame.
// Scaled values stop when timeScale is 0; unscaled ones keep running (real-time waits).

#include <cstdint>

namespace engine::runtime {

namespace detail {
// The clock's state, visible here so the per-frame reads inline (they run thousands of times a
// frame); written only through Time.
struct TimeState {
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
inline TimeState gTime;
}  // namespace detail

class Time {
 public:
  static float timeScale() { return detail::gTime.timeScale; }
  static void SetTimeScale(float scale);  // negative or non-finite scales are clamped to 0

  // Scaled seconds of this frame.
  static float deltaTime() {
    const detail::TimeState& t = detail::gTime;
    return t.inFixed ? t.fixedDeltaTime * t.timeScale : t.deltaTime;
  }
  static float unscaledDeltaTime() { return detail::gTime.unscaledDeltaTime; }  // real seconds of this frame
  static float time() { return static_cast<float>(detail::gTime.time); }        // scaled seconds since start
  // Real seconds since start (deterministic when headless).
  static float unscaledTime() { return static_cast<float>(detail::gTime.unscaledTime); }
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float fixedDeltaTime() { return detail::gTime.fixedDeltaTime; }
  static void SetFixedDeltaTime(float step);
  static uint64_t frameCount() { return detail::gTime.frameCount; }
  static int targetFrameRate() { return detail::gTime.targetFrameRate; }
  static void SetTargetFrameRate(int fps);
  // True while FixedUpdate runs, so deltaTime reads the fixed step there.
  static bool inFixedStep() { return detail::gTime.inFixed; }

  // Loop side: begin a frame lasting `realSeconds`; counts a frame and moves both clocks.
  static void BeginFrame(float realSeconds);
  static void SetInFixedStep(bool on);
  static void Reset();
};

}  // namespace engine::runtime
