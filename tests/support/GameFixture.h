#pragma once
// A fresh install for each test: preferences in a new temporary folder, an empty runtime and a
// headless application loop to step.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/io/AssetLoader.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/platform/Application.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
 protected:
  std::filesystem::path dataDir;

  void SetUp() override {
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("gunner-test-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    ResetEngine();
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dataDir, &error)) << error;
    engine::platform::AppConfig config;
    config.headless = true;
    config.dataDir = dataDir;
    engine::platform::Application::Instance().Configure(config);
  }

  void TearDown() override {
    ResetEngine();
    engine::io::Preferences::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  static void ResetEngine() {
    engine::io::AssetLoader::WaitIdle();
    engine::runtime::MainThreadDispatcher::Instance().Drain();
    engine::runtime::Runtime::Instance().Reset();
    engine::runtime::SceneManager::Reset();
    engine::runtime::Time::Reset();
    engine::platform::Application::Instance().Reset();
  }

  // Runs whole frames of the real loop; asset loads finish on the worker before each frame so
  // tests do not depend on thread timing.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine::io::AssetLoader::WaitIdle();
      engine::platform::Application::Instance().Step();
    }
  }
};

}  // namespace game::testing
