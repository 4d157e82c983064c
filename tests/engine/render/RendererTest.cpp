/*
 * Checks the Renderer on its own: screenshots, the safe area and the mapping between the window
 * and the 1920 by 1080 reference frame. The headless tests share the fixture's ready renderer,
 * while the window test builds its own with SDL's dummy video driver. Drawing follows one path:
 * BeginFrame clears, the batch collects shapes, and saving or reading the frame yields the pixels
 * to compare.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include "RenderTestSupport.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/TextureAtlas.h"

namespace engine::render {
namespace {

using runtime::Color;
using testing::HeadlessTest;
using testing::Near;

class RendererTest : public HeadlessTest {};

TEST_F(RendererTest, HeadlessScreenshotIsA1920x1080PngShowingTheDrawnShapes) {
  ShapeDesc disc;
  disc.kind = ShapeDesc::Kind::Ellipse;
  disc.width = disc.height = 2;
  disc.fill = Color::Hex(0x20E040);
  TextureAtlas atlas;
  RasterizedShape shape = ShapeRasterizer::Rasterize(disc, 100);
  TextureRegion region = atlas.Add(shape.image);
  ASSERT_TRUE(region.valid());

  renderer.BeginFrame(Color::Hex(0x102040));
  SpriteBatch& b = renderer.batch();
  b.DrawFilledRect({}, {100, 200, 300, 150}, Color::Hex(0xFF0000));
  // The disc's image (about 204 px) centred on (1200, 600).
  float w = static_cast<float>(region.width), h = static_cast<float>(region.height);
  b.DrawRect({}, {1200 - w / 2, 600 - h / 2, w, h}, region, Color::White());

  auto path = TempPath("headless.png");
  // Removes an earlier run's image, so that a save that wrote nothing cannot pass on it.
  std::filesystem::remove(path);
  std::string error;
  ASSERT_TRUE(renderer.SaveScreenshot(path.string(), &error)) << error;

  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 fixes the byte order as r, g, b, a on every platform, which px relies on. Rows are
  // stepped by pitch, since they may be padded beyond 4 bytes per pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 1920);
  EXPECT_EQ(rgba->h, 1080);
  auto px = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Rgba8{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(px(250, 275), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px(99, 275), {0x10, 0x20, 0x40, 255}));
  EXPECT_TRUE(Near(px(401, 275), {0x10, 0x20, 0x40, 255}));
  EXPECT_TRUE(Near(px(1200, 600), {0x20, 0xE0, 0x40, 255}));
  // 2 units at 100 px per unit give a radius of 100, so 90 is inside and 110 outside.
  EXPECT_TRUE(Near(px(1200 + 90, 600), {0x20, 0xE0, 0x40, 255}));
  EXPECT_TRUE(Near(px(1200 + 110, 600), {0x10, 0x20, 0x40, 255}));
  // Round, not square: the bounding box corner shows the background.
  EXPECT_TRUE(Near(px(1200 + 85, 600 + 85), {0x10, 0x20, 0x40, 255}));
  EXPECT_EQ(px(5, 5).a, 255);
  SDL_FreeSurface(rgba);
}

TEST_F(RendererTest, ScreenshotFailsCleanlyOnAnUnwritablePath) {
  renderer.BeginFrame(Color::Black());
  std::string error;
  EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent-dir/x/y.png", &error));
  // The message must name the file that could not be written.
  EXPECT_NE(error.find("y.png"), std::string::npos);
  EXPECT_FALSE(renderer.SaveScreenshot("", &error));
}

TEST_F(RendererTest, SafeAreaMarginsShrinkTheReferenceRect) {
  EXPECT_EQ(renderer.safeArea(), (runtime::Rect{0, 0, 1920, 1080}));
  // Margins go left, top, right, bottom, and NAN counts as 0: 1920 - 80 - 40 = 1800 and 1080 - 10
  // = 1070.
  renderer.SetSafeAreaMargins(80, 10, 40, NAN);
  EXPECT_EQ(renderer.safeArea(), (runtime::Rect{80, 10, 1800, 1070}));
}

TEST(RendererWindow, LetterboxesTheReferenceFrameIntoTheWindow) {
  // The dummy video driver gives real windows without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  Renderer r;
  std::string error;
  if (!r.Init({.windowWidth = 1000, .windowHeight = 1000, .vsync = false}, &error)) GTEST_SKIP() << error;
  runtime::Rect vp = r.viewport();
  EXPECT_FLOAT_EQ(vp.w, 1000);
  // A width of 1000 scales the frame by 1000 / 1920, so 1080 becomes 562.5 and bars of about 219
  // px remain above and below.
  EXPECT_NEAR(vp.h, 562.5f, 1);
  EXPECT_NEAR(vp.y, (1000 - vp.h) / 2, 1);
  runtime::Vec2 centre = r.WindowToReference({500, 500});
  EXPECT_NEAR(centre.x, 960, 2);
  EXPECT_NEAR(centre.y, 540, 2);
  runtime::Vec2 back = r.ReferenceToWindow({1920, 0});
  EXPECT_NEAR(back.x, 1000, 2);
  // The top of the reference frame lands at the viewport's top edge, under the bar, not at window
  // y = 0.
  EXPECT_NEAR(back.y, vp.y, 2);

  // A screenshot of a window is still the reference size.
  r.BeginFrame(Color::Hex(0xFFFFFF));
  r.batch().DrawFilledRect({}, {0, 0, 960, 1080}, Color::Hex(0x0000FF));
  PixelBuffer frame;
  ASSERT_TRUE(r.ReadFrame(frame));
  EXPECT_EQ(frame.width(), 1920);
  EXPECT_TRUE(Near(frame.Get(400, 540), {0, 0, 255, 255}, 8));
  EXPECT_TRUE(Near(frame.Get(1500, 540), {255, 255, 255, 255}, 8));
  r.Shutdown();
}

}  // namespace
}  // namespace engine::render
