#pragma once
// How the application runs: in a window or headless, and when a headless run stops.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

struct ScreenshotRequest {
  std::string path;
  double atSeconds = 0;  // headless game time
  bool done = false;
};

struct AppConfig {
  bool headless = false;
  std::filesystem::path dataDir;
  std::optional<uint64_t> seed;
  int64_t maxFrames = -1;  // headless: stop after this many frames
  double maxSeconds = -1;  // headless: stop after this much game time
  std::vector<ScreenshotRequest> screenshots;
  std::string reportPath;  // written on exit when set
  double headlessStep = 1.0 / 60.0;
};

}  // namespace engine::platform
