#pragma once
// Shared set-up of the game-core tests: a fresh preferences store in a temporary folder, an
// optional private data root for fixture tables, and captured log lines.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/JsonMapper.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"

namespace game::test {

inline std::vector<std::string>& LoggedLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureLog(std::string_view level, std::string_view line) {
  LoggedLines().push_back(std::string(level) + ": " + std::string(line));
}

inline std::filesystem::path MakeTempDir(const char* prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

inline void RestoreShippedRoots() {
  engine::io::Resources::SetRoots(std::filesystem::path(GUNNER_SOURCE_DIR) / "data",
                                  std::filesystem::path(GUNNER_SOURCE_DIR) / "assets");
}

// Preferences open on an empty temporary store; the shipped data root; the log captured.
class CoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("game-core-test");
    ASSERT_FALSE(dir_.empty());
    std::filesystem::create_directories(dir_ / "prefs");
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dir_ / "prefs", &error)) << error;
    RestoreShippedRoots();
    LoggedLines().clear();
    wasLogging_ = engine::runtime::Log::enabled();
    engine::runtime::Log::SetEnabled(true);
    engine::runtime::Log::SetSink(&CaptureLog);
  }

  void TearDown() override {
    engine::io::Preferences::Close();
    engine::runtime::Log::SetSink(nullptr);
    engine::runtime::Log::SetEnabled(wasLogging_);
    RestoreShippedRoots();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Closes and reopens the store: what a new run would read from disk.
  void Reopen() {
    engine::io::Preferences::Close();
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dir_ / "prefs", &error)) << error;
  }

  // Switches the data root to a private folder holding `files` (resource path -> JSON text).
  void UseDataFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    const auto root = dir_ / "data";
    for (const auto& [path, text] : files) {
      const auto file = root / (path + ".json");
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    engine::io::Resources::SetRoots(root, std::filesystem::path(GUNNER_SOURCE_DIR) / "assets");
  }

  template <class T>
  static T Shipped(const char* path) {
    T table{};
    std::string error;
    EXPECT_TRUE(engine::io::Resources::Load(path, table, &error)) << error;
    return table;
  }

  template <class T>
  static T Parse(const std::string& text) {
    T record{};
    std::string error;
    EXPECT_TRUE(engine::io::FromJsonString(text, record, &error, "test")) << error;
    return record;
  }

  std::filesystem::path dir_;
  bool wasLogging_ = false;
};

}  // namespace game::test
