/*
 * Sets up a renderer before each test, reads its pixels back and compares colours. Near needs no
 * fixture, so tests with their own setup can use it too.
 */
#pragma once
// A headless renderer per test and small helpers to look at the frame.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"

namespace engine::render::testing {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(renderer.Init({.headless = true}, &error)) << error;
  }

  PixelBuffer Frame() {
    PixelBuffer frame;
    EXPECT_TRUE(renderer.ReadFrame(frame));
    return frame;
  }

  // Creates the directory but not the file; one left by an earlier run stays there.
  static std::filesystem::path TempPath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "gunner-render-tests";
    std::filesystem::create_directories(dir);
    return dir / name;
  }

  Renderer renderer;
};

// Alpha is ignored, so check it separately.
inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 2) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

}  // namespace engine::render::testing
