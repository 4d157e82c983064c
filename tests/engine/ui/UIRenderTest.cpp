/*
 * Draws interface trees with a headless renderer and checks pixels read back from the frame. The
 * fixture connects a renderer to the shared render system and makes a canvas; Solid and Box build
 * the tree, Frame draws it over black, and At and Near compare single pixels at canvas
 * coordinates. The tests cover opacity and canvas order, masks, fills and rounded shapes, text,
 * and drawables hosted through UIDrawable.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScreenDrawContext.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawable.h"

namespace engine::ui::testing {
namespace {

using render::Rgba8;

// Compares red, green and blue and ignores alpha. Channels are widened to int, so a difference
// can't wrap, and the tolerance absorbs rounding such as 127 against 128.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

class UIRenderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    std::string error;
    // A failed assertion in SetUp makes the test framework skip the test body, so no test draws
    // without a working renderer.
    ASSERT_TRUE(renderer.Init({.headless = true}, &error)) << error;
    // The render system is shared between tests, so what an earlier one left is cleared before
    // this fixture's renderer goes in.
    render::RenderSystem::Instance().Reset();
    render::RenderSystem::Instance().SetRenderer(&renderer);
    // Frame calls UISystem::Render itself; the installed pass matters to the last test, which
    // draws through RenderFrame.
    UISystem::InstallScreenPass();
    canvas = Canvas::Create("Canvas");
  }
  void TearDown() override {
    UiFixture::TearDown();
    // The shared render system holds a pointer to the renderer member, so it has to let go before
    // the fixture is destroyed.
    render::RenderSystem::Instance().Reset();
  }
  Image* Solid(const char* name, RectTransform* parent, Rect r, runtime::Color c) {
    auto* img = Box(name, parent, r)->gameObject().AddComponent<Image>();
    img->color = c;
    return img;
  }
  // Draws a frame (black, no camera) and reads it back.
  render::PixelBuffer Frame() {
    auto& rs = render::RenderSystem::Instance();
    renderer.BeginFrame(runtime::Color::Black());
    renderer.Flush();
    // Text and shapes come from the shared system's caches, while the batch belongs to this
    // fixture's renderer.
    UISystem::Render(renderer.batch(), &rs.glyphs(), &rs.shapes());
    render::PixelBuffer frame;
    EXPECT_TRUE(renderer.ReadFrame(frame));
    return frame;
  }
  // Pixel at a canvas point (y up) on the 1920x1080 frame.
  static Rgba8 At(const render::PixelBuffer& f, float x, float y) {
    // Rows count from the top and canvas y from the bottom, so y = 150 is row 1079 - 150 = 929.
    // Nothing is scaled, which needs a 1:1 canvas.
    return f.Get(static_cast<int>(x), 1079 - static_cast<int>(y));
  }
  render::Renderer renderer;
  Canvas* canvas = nullptr;
};

TEST_F(UIRenderTest, ImagesDrawWithGroupOpacityInCanvasOrder) {
  RectTransform* root = canvas->rectTransform();
  Solid("Red", root, {100, 100, 200, 100}, {1, 0, 0, 1});
  RectTransform* faded = Box("Faded", root, {400, 100, 100, 100});
  // The group sits on a parent with no image of its own, so the half opacity has to reach the
  // child: 255 * 0.5 over black is about 128.
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Solid("Blue", faded, {0, 0, 100, 100}, {0, 0, 1, 1});
  Canvas* over = Canvas::Create("Over", 5);
  Solid("Yellow", over->rectTransform(), {800, 100, 100, 100}, {1, 1, 0, 1});
  // Created after Yellow in the same place, so yellow on top proves that canvas order decides, not
  // the order of creation.
  Solid("Magenta", root, {800, 100, 100, 100}, {1, 0, 1, 1});  // lower canvas, drawn first
  Solid("Hidden", root, {1000, 100, 100, 100}, {1, 1, 1, 1})->gameObject().SetActive(false);

  render::PixelBuffer f = Frame();
  EXPECT_TRUE(Near(At(f, 150, 150), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, 90, 150), {0, 0, 0, 255})) << "nothing outside the rectangle";
  EXPECT_TRUE(Near(At(f, 450, 150), {0, 0, 128, 255}));
  EXPECT_TRUE(Near(At(f, 850, 150), {255, 255, 0, 255}));
  EXPECT_TRUE(Near(At(f, 1050, 150), {0, 0, 0, 255}));
}

TEST_F(UIRenderTest, MasksClipTheirChildren) {
  RectTransform* view = Box("View", canvas->rectTransform(), {600, 300, 100, 100});
  view->gameObject().AddComponent<RectMask>();
  // Sticks out 50 units past the mask on each side, so every black pixel checked around the mask
  // would be green without clipping.
  Solid("Green", view, {-50, -50, 200, 200}, {0, 1, 0, 1});
  // Rotated content is clipped too.
  Image* tilted = Solid("Tilted", view, {0, 0, 100, 100}, {0, 0, 1, 1});
  tilted->rectTransform()->SetPivot({0.5f, 0.5f});
  // With its pivot in the middle, the square is now centred on the mask's upper-right corner,
  // (700, 400) on the canvas, and only part of it lies inside.
  tilted->rectTransform()->SetAnchoredPosition({100, 100});
  tilted->transform().SetLocalRotation(45);
  render::PixelBuffer f = Frame();
  EXPECT_TRUE(Near(At(f, 610, 310), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(f, 595, 350), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, 650, 405), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, 695, 395), {0, 0, 255, 255})) << "the rotated square's corner inside the mask";
  // Five units from the square's centre, so it is covered by the square and black only because of
  // the mask.
  EXPECT_TRUE(Near(At(f, 705, 400), {0, 0, 0, 255}));
}

TEST_F(UIRenderTest, FilledSlicedAndShapedImages) {
  RectTransform* root = canvas->rectTransform();
  Image* bar = Solid("Bar", root, {100, 500, 400, 40}, {1, 1, 1, 1});
  bar->type = Image::Type::Filled;
  // A quarter of 400 is 100 units, so the bar ends at x = 200, between the two points sampled
  // below.
  bar->SetFillAmount(0.25f);
  Image* ring = Solid("Ring", root, {600, 500, 100, 100}, {1, 1, 1, 1});
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->SetFillAmount(0.25f);  // lower-left quadrant, clockwise from the bottom
  Image* panel = Solid("Panel", root, {800, 500, 300, 120}, {1, 1, 1, 1});
  render::ShapeDesc box;
  // The shape is a 64-unit square but the panel is 300 by 120, so slicing has to stretch the
  // middle and leave the corners alone.
  box.kind = render::ShapeDesc::Kind::RoundedBox;
  box.width = 64;
  box.height = 64;
  box.cornerRadius = 20;
  box.fill = {0.2f, 0.6f, 1, 1};
  panel->shape = box;
  panel->drawShape = true;
  panel->type = Image::Type::Sliced;

  render::PixelBuffer f = Frame();
  EXPECT_TRUE(Near(At(f, 150, 520), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(At(f, 250, 520), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, 620, 520), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(At(f, 680, 520), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, 620, 580), {0, 0, 0, 255}));
  // The rounded panel fills its middle and keeps its corners round at any size.
  EXPECT_TRUE(Near(At(f, 950, 560), {51, 153, 255, 255}, 6));
  // One unit in from the panel's upper-left corner, a point that a radius of 20 cuts away.
  EXPECT_TRUE(Near(At(f, 801, 619), {0, 0, 0, 255}, 6));
  EXPECT_TRUE(Near(At(f, 1095, 560), {51, 153, 255, 255}, 6));
}

// Panels as wide as most of the screen, and one larger than it: the fill is whole and the outline
// unbroken all round, corners at their nominal radius, whether sliced or stretched.
TEST_F(UIRenderTest, LargeRoundedPanelsDrawWholeWithAnUnbrokenOutline) {
  // These are the float colours set below times 255: 0.2, 0.6 and 1 give 51, 153 and 255; 0.1 and
  // 0.15 give 26 and 38.
  const Rgba8 fillPx{51, 153, 255, 255}, outlinePx{26, 26, 38, 255}, backPx{0, 0, 0, 255};
  // The 1 by 1 rectangle is a placeholder; each case sets the position, size, type and shape of
  // this one panel again.
  Image* panel = Solid("Panel", canvas->rectTransform(), {0, 0, 1, 1}, {1, 1, 1, 1});
  panel->drawShape = true;
  struct Case {
    const char* name;
    Rect rect;
    Image::Type type;
    float shapeSide;  // 0: the shape has the panel's size
  } cases[] = {
      {"sliced 1300x560", {310, 260, 1300, 560}, Image::Type::Sliced, 0},
      {"sliced 1640x560", {140, 260, 1640, 560}, Image::Type::Sliced, 0},
      {"sliced from a small shape", {140, 260, 1640, 560}, Image::Type::Sliced, 160},
      {"simple 1300x560", {310, 260, 1300, 560}, Image::Type::Simple, 0},
      {"simple 1640x560", {140, 260, 1640, 560}, Image::Type::Simple, 0},
      {"simple, larger than the screen", {100, 100, 2400, 1400}, Image::Type::Simple, 0},
      {"sliced, larger than the screen", {100, 100, 2400, 1400}, Image::Type::Sliced, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect& r = c.rect;
    panel->rectTransform()->SetAnchoredPosition({r.x, r.y});
    panel->rectTransform()->SetSizeDelta({r.w, r.h});
    panel->type = c.type;
    render::ShapeDesc box;
    box.kind = render::ShapeDesc::Kind::RoundedBox;
    // A small shape stretched by slicing must pass the same pixel checks as one made at the
    // panel's size, since its corners and outline keep their measures.
    box.width = c.shapeSide > 0 ? c.shapeSide : r.w;
    box.height = c.shapeSide > 0 ? c.shapeSide : r.h;
    box.cornerRadius = 48;
    box.outlineWidth = 6;
    box.fill = {0.2f, 0.6f, 1, 1};
    box.outline = {0.1f, 0.1f, 0.15f, 1};
    panel->shape = box;
    render::PixelBuffer f = Frame();

    int checked = 0, wrong = 0;
    std::string firstWrong;
    auto expect = [&](float x, float y, Rgba8 want, const char* what) {
      // Points off the screen are skipped rather than failed: the 2400 by 1400 panel runs past the
      // right and top edges.
      if (x < 0 || y < 0 || x >= 1920 || y >= 1080) return;
      ++checked;
      Rgba8 got = At(f, x, y);
      // The count goes up only on a mismatch, and just the first is described, so a bad panel
      // gives one message instead of hundreds.
      if (!Near(got, want, 8) && wrong++ == 0)
        firstWrong = std::string(what) + " at " + std::to_string(static_cast<int>(x)) + "," +
                     std::to_string(static_cast<int>(y)) + ": " + std::to_string(got.r) + "," +
                     std::to_string(got.g) + "," + std::to_string(got.b);
    };
    // A grid over the inside, clear of the rounded corners.
    const float inset = 60;
    // The grid has 41 * 21 = 861 points. For the panel larger than the screen 31 * 15 = 465 of
    // them are on it.
    for (int i = 0; i <= 40; ++i) {
      for (int j = 0; j <= 20; ++j)
        expect(r.x + inset + (r.w - 2 * inset) * i / 40, r.y + inset + (r.h - 2 * inset) * j / 20, fillPx,
               "fill");
    }
    // The middle of the 6-unit outline along every straight edge, and the dark beyond it.
    for (float x = r.x + 50; x <= r.x + r.w - 50; x += 7) {
      // Samples start 50 units in, past the 48-unit radius, so the edge is straight here; 3 is the
      // middle of the outline and 9 is 3 units beyond its inner side.
      expect(x, r.y + 3, outlinePx, "bottom outline");
      expect(x, r.y + r.h - 3, outlinePx, "top outline");
      expect(x, r.y + 9, fillPx, "fill above the bottom outline");
      expect(x, r.y - 2, backPx, "below the panel");
    }
    for (float y = r.y + 50; y <= r.y + r.h - 50; y += 7) {
      expect(r.x + 3, y, outlinePx, "left outline");
      expect(r.x + r.w - 3, y, outlinePx, "right outline");
      expect(r.x - 2, y, backPx, "left of the panel");
    }
    // The lower-left corner: rounded off, then the outline and the fill along its diagonal.
    expect(r.x + 5, r.y + 5, backPx, "cut corner");
    // The corner's centre is at (48, 48), so the outline lies 42 to 48 from it. Along the
    // diagonal, 16 is 32 * 1.41 = 45 away and in the outline, 23 is 35 away and in the fill, and 5
    // is 61 away and outside.
    expect(r.x + 16, r.y + 16, outlinePx, "corner outline");
    expect(r.x + 23, r.y + 23, fillPx, "corner fill");
    // Keeps a case from passing because too many of its points were skipped as off the screen.
    EXPECT_GT(checked, 600);
    EXPECT_EQ(wrong, 0) << firstWrong;
  }
}

TEST_F(UIRenderTest, TextShowsItsVisibleCharactersInItsColours) {
  RectTransform* rt = Box("Label", canvas->rectTransform(), {100, 700, 600, 120});
  auto* t = rt->gameObject().AddComponent<Text>();
  t->fontSize = 100;
  t->alignment = TextAnchor::MiddleLeft;
  t->SetText("<color=#00ff00>II</color>II");
  auto count = [](const render::PixelBuffer& f, Rect r, Rgba8 c) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y) {
      // Adds 1 for each matching pixel. The tolerance of 40 takes in nearly pure pixels and leaves
      // out the blended edges of the strokes.
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) n += Near(At(f, x, y), c, 40);
    }
    return n;
  };
  render::PixelBuffer f = Frame();
  int green = count(f, {100, 700, 600, 120}, {0, 255, 0, 255});
  int white = count(f, {100, 700, 600, 120}, {255, 255, 255, 255});
  EXPECT_GT(green, 400);
  EXPECT_GT(white, 400);
  // Both halves are the same two letters, so their areas should agree to within a quarter.
  EXPECT_NEAR(green, white, green / 4) << "two strokes of each colour";

  t->SetMaxVisibleCharacters(2);
  f = Frame();
  EXPECT_GT(count(f, {100, 700, 600, 120}, {0, 255, 0, 255}), 400);
  // The limit of 2 counts characters and not tags, so exactly the green pair stays.
  EXPECT_EQ(count(f, {100, 700, 600, 120}, {255, 255, 255, 255}), 0);
}

// Other modules draw in the canvas through UIDrawable.
class Marker : public runtime::Component, public UIDrawable {
 public:
  int draws = 0;
  // Starts at a value no opacity has, so a Draw that didn't run can't pass for one that did.
  float alpha = -1;
  void Draw(ScreenDrawContext& ctx) override {
    ++draws;
    alpha = ctx.alpha();
    // The rectangle surrounds the component's own origin, so it shows where the context placed it.
    ctx.DrawRect({-10, -10, 20, 20}, nullptr, {1, 1, 1, 1});
  }
};

TEST_F(UIRenderTest, HostedDrawablesDrawInTreeOrderWithTheTreeOpacity) {
  RectTransform* holder = Box("Holder", canvas->rectTransform(), {300, 300, 0, 0});
  holder->gameObject().AddComponent<CanvasGroup>()->alpha = 0.25f;
  auto* m = RectTransform::Create("Skeleton", holder)->gameObject().AddComponent<Marker>();
  render::PixelBuffer f = Frame();
  EXPECT_EQ(m->draws, 1);
  EXPECT_FLOAT_EQ(m->alpha, 0.25f);
  // White at a quarter opacity over black: 255 * 0.25 is about 64.
  EXPECT_TRUE(Near(At(f, 300, 300), {64, 64, 64, 255}));
  // Through the render system's own frame, as the game draws it.
  render::RenderSystem::Instance().RenderFrame(nullptr);
  EXPECT_EQ(m->draws, 2);
}

}  // namespace
}  // namespace engine::ui::testing
