/*
 * Drives the Application singleton in headless mode, one frame at a time with Step or to its end
 * with Run, and checks the order, counts and results that come out. Application, Runtime,
 * SceneManager and Time are shared by the whole process, so the fixture resets all four around
 * each test. Configure comes before systems are added or frames run. The expected numbers rest on
 * 60 headless frames making one second of game time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine::platform {
namespace {

using runtime::Component;
using runtime::GameObject;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Systems added by a test hold references to its locals, so no frame may run between the end of
  // the test body and this reset.
  static void Clean() {
    runtime::Runtime::Instance().Reset();
    runtime::SceneManager::Reset();
    runtime::Time::Reset();
    Application::Instance().Reset();
  }
  static AppConfig Headless() {
    AppConfig c;
    c.headless = true;
    return c;
  }
};

struct Order : Component {
  // Must be set before the first frame, because the hooks below use it without a null check.
  std::vector<std::string>* log = nullptr;
  void FixedUpdate() override { log->push_back("fixed"); }
  void Update() override { log->push_back("update"); }
  void LateUpdate() override { log->push_back("late"); }
};

TEST_F(ApplicationTest, OneFrameRunsThePhasesAndSystemsInOrder) {
  std::vector<std::string> log;
  Application& app = Application::Instance();
  app.Configure(Headless());
  app.AddSystem(Phase::Input, [&] { log.push_back("input"); });
  app.AddSystem(Phase::FixedStep, [&] { log.push_back("physics"); });
  app.AddSystem(Phase::AfterCoroutines, [&] { log.push_back("tweens"); });
  app.AddSystem(Phase::Render, [&] { log.push_back("render"); });
  app.AddSystem(Phase::EndOfFrame, [&] { log.push_back("end"); });
  GameObject::Create("o")->AddComponent<Order>()->log = &log;
  // This frame's entries are thrown away, so the comparison covers the second frame alone.
  app.Step();
  log.clear();
  app.Step();
  // Component hooks run ahead of the FixedStep system, and AfterCoroutines falls between Update
  // and LateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"input", "fixed", "physics", "update", "tweens", "late", "render",
                                           "end"}));
}

TEST_F(ApplicationTest, PausedTimeRunsNoFixedSteps) {
  int fixed = 0;
  Application& app = Application::Instance();
  app.Configure(Headless());
  app.AddSystem(Phase::FixedStep, [&] { ++fixed; });
  runtime::Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) app.Step();
  EXPECT_EQ(fixed, 0);
  runtime::Time::SetTimeScale(1);
  for (int i = 0; i < 10; ++i) app.Step();
  // One fixed step per frame: if the ten paused frames had left time to catch up on, the count
  // would be higher.
  EXPECT_EQ(fixed, 10);
}

TEST_F(ApplicationTest, HeadlessLimitsStopTheRunOnTheExactFrame) {
  AppConfig c = Headless();
  c.maxSeconds = 1.5;
  Application& app = Application::Instance();
  app.Configure(c);
  app.Run();
  // 1.5 s x 60 = 90; a time sum that fell just short of the limit would let a 91st frame run.
  EXPECT_EQ(app.frames(), 90u);
  EXPECT_DOUBLE_EQ(app.gameSeconds(), 1.5);
  Clean();
  c = Headless();
  c.maxFrames = 7;
  Application::Instance().Configure(c);
  Application::Instance().Run();
  EXPECT_EQ(Application::Instance().frames(), 7u);
}

TEST_F(ApplicationTest, ScreenshotsAreTakenOnTheirFrameAndTheReportIsWritten) {
  auto dir =
      std::filesystem::temp_directory_path() / ("gunner-app-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  AppConfig c = Headless();
  c.maxFrames = 120;
  c.screenshots = {{"a.png", 0.5}, {"b.png", 1.0}};
  c.reportPath = (dir / "r.json").string();
  Application& app = Application::Instance();
  app.Configure(c);
  std::vector<std::pair<std::string, uint64_t>> taken;
  // Records the frame count at the moment of the call and writes no image.
  app.SetScreenshotHandler([&](const std::string& path) {
    taken.emplace_back(path, app.frames());
    return true;
  });
  app.report()["level"] = 3;
  app.Run();
  app.Quit("win");
  ASSERT_TRUE(app.WriteReport(nullptr));
  // 0.5 s x 60 = frame 30 and 1.0 s x 60 = frame 60.
  EXPECT_EQ(taken, (std::vector<std::pair<std::string, uint64_t>>{{"a.png", 30}, {"b.png", 60}}));
  std::ifstream in(c.reportPath);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["result"], "timeout");  // the run had ended before Quit
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["level"], 3);
  EXPECT_TRUE(j.contains("scene"));
  std::filesystem::remove_all(dir);
}

TEST_F(ApplicationTest, QuitEndsTheRunWithItsResult) {
  Application& app = Application::Instance();
  app.Configure(Headless());
  int frames = 0;
  app.AddSystem(Phase::EndOfFrame, [&] {
    // No frame or time limit is set here, so the run relies on this call; the frame that makes it
    // still counts, giving 5.
    if (++frames == 5) app.Quit("win");
  });
  app.Run();
  EXPECT_EQ(app.frames(), 5u);
  EXPECT_EQ(app.result(), "win");
}

}  // namespace
}  // namespace engine::platform
