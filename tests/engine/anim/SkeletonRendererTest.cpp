#include "engine/anim/SkeletonRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/anim/AnimationState.h"
#include "engine/anim/AttachmentImages.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/render/Renderer.h"

namespace engine::anim {
namespace {

using runtime::Affine2;
using runtime::Color;

// 200 reference pixels per unit, y up, feet of a figure at the given screen point.
Affine2 WorldToScreen(float x, float y) {
  return {200, 0, 0, -200, x, y};
}

Skin Dress(const SkeletonData& data, const char* gun, const char* character) {
  Skin s("custom");
  s.AddSkin(*data.FindSkin(gun));
  s.AddSkin(*data.FindSkin(character));
  return s;
}

struct Pixel {
  int r, g, b, a;
};

class SkeletonRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.Init({.headless = true}, &error)) << error;
    data = SkeletonJson::Load("test_figure");
    ASSERT_TRUE(data);
  }
  // Saves the frame and reads one pixel back.
  Pixel At(const std::string& png, int x, int y) {
    SDL_Surface* s = IMG_Load(png.c_str());
    EXPECT_TRUE(s);
    if (!s) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Pixel out{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return out;
  }

  std::string error;
  render::Renderer renderer;
  std::shared_ptr<const SkeletonData> data;
};

TEST_F(SkeletonRendererTest, DrawsDressedFiguresWithFlipGaugeAndFlash) {
  Skeleton blue(data), red(data);
  blue.SetSkin(Dress(*data, "Gun/AK", "Skin/Blue"));
  red.SetSkin(Dress(*data, "Gun/Bizon", "Skin/Red"));
  red.SetFlipX(true);
  red.SetGaugeFill(0.25f);
  AnimationState redState(data);
  redState.SetAnimation(0, "AK/Run", true);
  redState.SetAnimation(1, "AK/Attack_Run", true);
  redState.Update(0.05f);
  redState.Apply(red);
  blue.UpdateWorldTransform();
  red.UpdateWorldTransform();

  renderer.BeginFrame(Color::Hex(0x8fb3c9));
  SkeletonRenderer::Draw(blue, WorldToScreen(600, 900), renderer.batch(), {});
  SkeletonRenderer::Draw(red, WorldToScreen(1300, 900), renderer.batch(), {});
  SkeletonDrawStyle flash;
  flash.flash = {1, 1, 1, 0.8f};
  SkeletonRenderer::Draw(blue, WorldToScreen(1700, 900), renderer.batch(), flash);
  EXPECT_LE(renderer.batch().pieceCount(), 200);
  std::filesystem::path png = std::filesystem::temp_directory_path() / "anim_renderer_test.png";
  ASSERT_TRUE(renderer.SaveScreenshot(png.string(), &error)) << error;
  if (const char* keep = std::getenv("ANIM_KEEP_SCREENSHOT"))
    std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);

  // Torso centre of the blue figure: hip 0.86 + torso 0.02 + 0.28 up from the feet.
  Pixel shirt = At(png.string(), 600, static_cast<int>(900 - 200 * (0.86f + 0.02f + 0.28f)));
  EXPECT_NEAR(shirt.r, 0x3a, 3);
  EXPECT_NEAR(shirt.g, 0x7b, 3);
  EXPECT_NEAR(shirt.b, 0xd5, 3);
  // The same spot on the flashing copy: 80 % of the way to white.
  Pixel lit = At(png.string(), 1700, static_cast<int>(900 - 200 * 1.16f));
  EXPECT_NEAR(lit.r, 0x3a + (255 - 0x3a) * 0.8, 4);
  EXPECT_NEAR(lit.b, 0xd5 + (255 - 0xd5) * 0.8, 4);
  // Gauge at 2.0 up, 0.8 wide: the flipped red figure's quarter fill still starts on the left.
  int gy = static_cast<int>(900 - 200 * 2.0f);
  Pixel filled = At(png.string(), 1300 - static_cast<int>(200 * 0.3f), gy);
  Pixel empty = At(png.string(), 1300 + static_cast<int>(200 * 0.3f), gy);
  EXPECT_NEAR(filled.r, 0xe2, 3);
  EXPECT_NEAR(empty.r, 0x2a, 3);
  // Background shows between the figures.
  Pixel sky = At(png.string(), 950, 300);
  EXPECT_NEAR(sky.b, 0xc9, 2);
  std::filesystem::remove(png);
}

}  // namespace
}  // namespace engine::anim
