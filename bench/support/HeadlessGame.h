#pragma once
// The real game, headless, on a data folder of its own, for benchmarks that measure whole frames:
// started on construction, shut down and its folder removed on destruction (also when a
// benchmark gives up early).

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "engine/io/AssetLoader.h"
#include "engine/platform/Application.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"

namespace bench {

class HeadlessGame {
 public:
  // Seed 1; `level` opens that level index, `demo` the attract demo.
  HeadlessGame(const char* name, std::optional<int> level, bool demo = false) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() /
           ("gunner-" + std::string(name) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    game::LaunchOptions o;
    o.app.headless = true;
    o.app.dataDir = dir_;
    o.dataDirGiven = true;
    o.app.seed = 1;
    o.level = level;
    o.demo = demo;
    started_ = game::GameApp::Start(o, &error_);
  }
  ~HeadlessGame() {
    if (started_) game::GameApp::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool started() const { return started_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path dir_;
  std::string error_;
  bool started_ = false;
};

// One frame as the game loop runs it, once the background loads it waits on have landed.
inline void Frame() {
  engine::io::AssetLoader::WaitIdle();
  engine::platform::Application::Instance().Step();
}

}  // namespace bench
