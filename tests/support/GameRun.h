#pragma once
// Boots the real game in-process, headless, on a data folder of the test's, and steps it.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/io/AssetLoader.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/runtime/SceneManager.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"

namespace game::testing {

class GameRun : public ::testing::Test {
 protected:
  std::filesystem::path dataDir;

  void SetUp() override {
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("gunner-run-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
  }
  void TearDown() override {
    if (running_) Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  LaunchOptions Options() const {
    LaunchOptions o;
    o.app.headless = true;
    o.app.dataDir = dataDir;
    o.dataDirGiven = true;
    o.app.seed = 1;
    return o;
  }

  void Boot(const LaunchOptions& o) {
    std::string error;
    ASSERT_TRUE(GameApp::Start(o, &error)) << error;
    running_ = true;
  }
  void Boot() { Boot(Options()); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::io::AssetLoader::WaitIdle();
      engine::platform::Application::Instance().Step();
    }
  }

  // Ends the run as the process would, leaving the data folder for the next boot.
  void Stop() {
    GameApp::Shutdown();
    running_ = false;
  }

  static std::string SceneName() { return engine::runtime::SceneManager::GetActiveScene().name(); }

 private:
  bool running_ = false;
};

}  // namespace game::testing
