#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/platform/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 px = 0;
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(px, s->format, &r, &g, &b);
  return {r, g, b};
}

// True when some pixel in the box around (x, y) passes the test.
template <class F>
bool AnyNear(SDL_Surface* s, int x, int y, int radius, F test) {
  for (int yy = y - radius; yy <= y + radius; yy += 2) {
    for (int xx = x - radius; xx <= x + radius; xx += 2) {
      if (test(PixelAt(s, xx, yy))) return true;
    }
  }
  return false;
}

TEST_F(GameRun, DemoSceneShowsItsWidgetsFiguresAndEffects) {
  LaunchOptions o = Options();
  o.demo = true;
  std::string shot = (dataDir / "demo.png").string();
  o.app.screenshots.push_back({shot, 2.0, false});
  Boot(o);
  Frames(130);
  EXPECT_EQ(SceneName(), "Demo");
  Stop();
  SDL_Surface* img = IMG_Load(shot.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, 1920);
  EXPECT_EQ(img->h, 1080);
  // The fire button, bottom right, is red; the title, top centre, is yellow.
  EXPECT_TRUE(AnyNear(img, 1700, 830, 20, [](Rgb p) { return p.r > 200 && p.g < 110 && p.b < 110; }));
  EXPECT_TRUE(AnyNear(img, 960, 70, 30, [](Rgb p) { return p.r > 220 && p.g > 170 && p.b < 110; }));
  // The mask darkens the sky far from the hole but leaves it bright around the walker.
  Rgb far = PixelAt(img, 960, 300);
  Rgb hole = PixelAt(img, 560, 560);
  EXPECT_GT(hole.b, far.b + 60);
  // The walker's blue shirt shows inside the hole.
  EXPECT_TRUE(AnyNear(img, 660, 660, 40, [](Rgb p) { return p.b > 180 && p.r < 110; }));
  SDL_FreeSurface(img);
}

TEST_F(GameRun, DemoJoystickAndKeysDriveTheFigure) {
  LaunchOptions o = Options();
  o.demo = true;
  Boot(o);
  Frames(10);
  auto* walker = engine::runtime::GameObject::Find("Walker");
  ASSERT_NE(walker, nullptr);
  float start = walker->transform().position().x;
  // A thumb lands in the joystick zone (reference pixels, y down) and pushes right.
  auto& input = engine::platform::InputSystem::Instance();
  input.InjectDown(7, {330, 830});
  Frames(2);
  input.InjectMove(7, {450, 830});
  Frames(60);
  input.InjectUp(7);
  Frames(2);
  float afterStick = walker->transform().position().x;
  EXPECT_GT(afterStick, start + 1.0f);
  // The left arrow walks it back.
  input.InjectKey(SDLK_LEFT, true);
  Frames(60);
  input.InjectKey(SDLK_LEFT, false);
  EXPECT_LT(walker->transform().position().x, afterStick - 1.0f);
}

}  // namespace
}  // namespace game::testing
