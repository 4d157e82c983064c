#pragma once
// The frame loop. Each frame: input, time, scene loads, starts, fixed steps, updates, coroutines,
// late updates, rendering, end-of-frame routines, deferred destruction and main-thread work.
// Engine modules and the game plug their per-frame work in as systems at named phases, so the
// loop stays the one place that fixes the order.
//
// Headless runs take fixed 1/60 s steps as fast as the machine runs and are deterministic for a
// given seed and input.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AppConfig.h"

namespace engine::platform {

enum class Phase {
  Input,            // poll devices, feed virtual input
  BeforeUpdate,     // after starts, before fixed steps (e.g. syncing transforms)
  FixedStep,        // after each RunFixedUpdate (physics step)
  AfterCoroutines,  // tweens, animation
  Render,           // draw the frame
  BeforeDispatch,   // after deferred destruction, just before main-thread work runs
  EndOfFrame,       // after deferred destruction and main-thread work (audio bookkeeping)
  Count
};

class Application {
 public:
  static Application& Instance();

  void Configure(AppConfig config);
  const AppConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }

  // Systems run in registration order within their phase.
  void AddSystem(Phase phase, std::function<void()> system);
  void ClearSystems();

  // One frame; false once the run should stop (quit requested or a headless limit reached).
  bool Step();
  // Steps until the run stops; returns the process exit status.
  int Run();

  // Ends the run after this frame with a result for the report ("win", "lose", "quit").
  void Quit(std::string result);
  bool quitRequested() const { return quit_; }
  const std::string& result() const { return result_; }

  uint64_t frames() const { return frames_; }
  double gameSeconds() const { return gameSeconds_; }

  // Extra report members the game adds ("scene", "level", "bootMs", ...).
  nlohmann::ordered_json& report() { return report_; }
  bool WriteReport(std::string* error) const;

  // Headless screenshots are taken by whatever renders (set by the render system).
  void SetScreenshotHandler(std::function<bool(const std::string& path)> handler);

  // True when a headless screenshot falls on this frame, so the renderer draws it.
  bool WantsFrameImage() const;

  // Wall-clock milliseconds since the process started.
  static double MillisecondsSinceStart();

  // Windowed runs: real frame time, clamped so a stall never becomes a huge step.
  void SetRealDeltaProvider(std::function<float()> provider);

  void Reset();

 private:
  void RunPhase(Phase p);
  void TakeDueScreenshots();

  AppConfig config_;
  std::vector<std::function<void()>> systems_[static_cast<int>(Phase::Count)];
  std::function<bool(const std::string&)> screenshot_;
  std::function<float()> realDelta_;
  nlohmann::ordered_json report_ = nlohmann::ordered_json::object();
  std::string result_ = "timeout";
  uint64_t frames_ = 0;
  double gameSeconds_ = 0;
  double fixedAccumulator_ = 0;
  bool quit_ = false;
  bool ended_ = false;
};

}  // namespace engine::platform
