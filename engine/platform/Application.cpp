/*
 * Advances the run one frame at a time on a single shared instance. Step picks the frame's time,
 * then alternates the runtime's own passes with the systems registered for each phase, and Run
 * repeats it until it returns false. Configure has to come before the first Step, because the
 * configuration selects the time source and the stopping limits. A quit raised in mid-frame lets
 * that frame finish, and WriteReport then reads the totals left behind.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <fstream>

#include "engine/runtime/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine::platform {

using runtime::Time;

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
// Never run more fixed steps than this in one frame, so a slow frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 5;
}  // namespace

Application& Application::Instance() {
  static Application app;
  return app;
}

double Application::MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void Application::Configure(AppConfig config) {
  config_ = std::move(config);
}

void Application::AddSystem(Phase phase, std::function<void()> system) {
  systems_[static_cast<int>(phase)].push_back(std::move(system));
}

void Application::ClearSystems() {
  for (auto& s : systems_) s.clear();
}

void Application::SetScreenshotHandler(std::function<bool(const std::string&)> handler) {
  screenshot_ = std::move(handler);
}

void Application::SetRealDeltaProvider(std::function<float()> provider) {
  realDelta_ = std::move(provider);
}

void Application::RunPhase(Phase p) {
  auto& list = systems_[static_cast<int>(p)];
  for (std::size_t i = 0; i < list.size(); ++i) list[i]();
}

void Application::Quit(std::string result) {
  // The first result wins. After a headless limit has set ended_, a late Quit cannot replace
  // "timeout" either.
  if (quit_ || ended_) return;  // the run's result is settled once it has stopped
  quit_ = true;
  result_ = std::move(result);
}

bool Application::Step() {
  if (quit_) return false;
  auto& rt = runtime::Runtime::Instance();
  float dt = config_.headless ? static_cast<float>(config_.headlessStep)
                              : (realDelta_ ? realDelta_() : 1.0f / 60.0f);
  // A stall of 2 s counts as 0.1 s, and a negative reading from the provider counts as 0.
  dt = std::clamp(dt, 0.0f, 0.1f);

  RunPhase(Phase::Input);
  Time::BeginFrame(dt);
  ++frames_;
  // The headless clock counts whole steps exactly, so FILE@T and --max-seconds land on the same frame
  // in every run.
  gameSeconds_ = config_.headless ? static_cast<double>(frames_) * config_.headlessStep : gameSeconds_ + dt;
  runtime::SceneManager::Update();
  rt.RunStarts();
  RunPhase(Phase::BeforeUpdate);

  // Fixed steps follow scaled time, so a paused game does not simulate physics.
  fixedAccumulator_ += static_cast<double>(Time::deltaTime());
  double step = Time::fixedDeltaTime();
  int steps = 0;
  // The small slack lets a step run when rounding leaves the sum a hair short. With a fixed step
  // of 0.02 s and an empty accumulator, a 0.05 s frame runs two steps and carries 0.01 s over.
  while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    rt.RunFixedUpdate();
    RunPhase(Phase::FixedStep);
    ++steps;
  }
  // At the cap the remaining time is dropped, so physics falls behind the clock instead of owing
  // the next frame a backlog.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

  rt.RunUpdate();
  rt.RunCoroutines();
  RunPhase(Phase::AfterCoroutines);
  rt.RunLateUpdate();
  RunPhase(Phase::Render);
  TakeDueScreenshots();
  rt.RunEndOfFrame();
  rt.FlushDestroyed();
  RunPhase(Phase::BeforeDispatch);
  runtime::MainThreadDispatcher::Instance().Drain();
  RunPhase(Phase::EndOfFrame);

  if (config_.headless) {
    // A negative limit is off. The check follows the frame's work, so a limit of 0 still plays one
    // frame.
    bool limit = (config_.maxFrames >= 0 && static_cast<int64_t>(frames_) >= config_.maxFrames) ||
                 (config_.maxSeconds >= 0 && gameSeconds_ + 1e-9 >= config_.maxSeconds);
    if (limit && !quit_) ended_ = true;
    if (limit) return false;
  }
  return !quit_;
}

bool Application::WantsFrameImage() const {
  for (const auto& shot : config_.screenshots) {
    // Has to agree with the test in TakeDueScreenshots, which runs after the Render phase of the
    // same frame. A shot asked for at 0.02 s falls between frames 1 (0.0167 s) and 2 (0.0333 s) at
    // 60 steps a second, and is taken on frame 2.
    if (!shot.done && gameSeconds_ + 1e-9 >= shot.atSeconds) return true;
  }
  return false;
}

void Application::TakeDueScreenshots() {
  for (auto& shot : config_.screenshots) {
    if (shot.done || gameSeconds_ + 1e-9 < shot.atSeconds) continue;
    // Marked before the attempt, so a failure is logged once and not retried every frame.
    shot.done = true;
    if (!screenshot_) {
      runtime::Log::Warning("no renderer to take screenshot ", shot.path);
      continue;
    }
    if (!screenshot_(shot.path)) runtime::Log::Warning("screenshot failed: ", shot.path);
  }
}

int Application::Run() {
  while (Step()) {
  }
  return 0;
}

bool Application::WriteReport(std::string* error) const {
  if (config_.reportPath.empty()) return true;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["result"] = result_;
  out["frames"] = frames_;
  out["gameSeconds"] = gameSeconds_;
  // Members added by the game come after the built-in ones and replace any with the same key.
  for (auto it = report_.begin(); it != report_.end(); ++it) out[it.key()] = it.value();
  if (!out.contains("scene")) out["scene"] = runtime::SceneManager::GetActiveScene().name();
  std::ofstream f(config_.reportPath, std::ios::trunc);
  f << out.dump(2) << "\n";
  if (!f) {
    if (error) *error = "cannot write report file " + config_.reportPath;
    return false;
  }
  return true;
}

void Application::Reset() {
  ClearSystems();
  screenshot_ = nullptr;
  realDelta_ = nullptr;
  report_ = nlohmann::ordered_json::object();
  result_ = "timeout";
  frames_ = 0;
  gameSeconds_ = 0;
  fixedAccumulator_ = 0;
  quit_ = false;
  ended_ = false;
  config_ = AppConfig{};
}

}  // namespace engine::platform
