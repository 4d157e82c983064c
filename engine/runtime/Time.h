#pragma once
// Frame time as the game reads it. The application loop (or a test) advances it once per frame.
// Scaled values stop when timeScale is 0; unscaled ones keep running (real-time waits).

#include <cstdint>

namespace engine::runtime {

class Time {
 public:
  static float timeScale();
  static void SetTimeScale(float scale);  // negative or non-finite scales are clamped to 0

  static float deltaTime();          // scaled seconds of this frame
  static float unscaledDeltaTime();  // real seconds of this frame
  static float time();               // scaled seconds since start
  static float unscaledTime();       // real seconds since start (deterministic when headless)
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // True while FixedUpdate runs, so deltaTime reads the fixed step there.
  static bool inFixedStep();

  // Loop side: begin a frame lasting `realSeconds`; counts a frame and moves both clocks.
  static void BeginFrame(float realSeconds);
  static void SetInFixedStep(bool on);
  static void Reset();
};

}  // namespace engine::runtime
