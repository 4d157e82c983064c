/*
 * Checks rectangle layout against numbers worked out by hand, from anchors and pivots up to canvas
 * scaling and mapping of window points. Most tests change a RectTransform or its transform, call
 * UISystem::Refresh and compare canvasBounds, which is in canvas units with y pointing up. The
 * screen mapping is set through UISystem, so tests that need another window size replace it before
 * refreshing. Window points have y pointing down, and the last tests depend on that flip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/SafeArea.h"

namespace engine::ui::testing {
namespace {

// The shared panel is centred at (1060, 490) and spans (860, 390) to (1260, 590). Nearly all
// expected values for its children start from these numbers.
class RectTransformTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = Canvas::Create("Canvas");
    panel = RectTransform::Create("Panel", canvas->rectTransform());
    panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->SetPivot({0.5f, 0.5f});
    panel->SetSizeDelta({400, 200});
    panel->SetAnchoredPosition({100, -50});
    UISystem::SetScreen(screen);
  }
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(RectTransformTest, PointAnchorsAndPivotsPlaceRectsWhereHandComputed) {
  // Panel: centre (960 + 100, 540 - 50) on the 1920x1080 canvas.
  struct Case {
    const char* name;
    Vec2 anchor, pivot, size, position;
    Rect expected;  // canvas units
  };
  // The anchor picks a point on the panel, the position is added, and pivot times size is
  // subtracted to get the lower-left corner. In the first case (1260, 590) moves to (1250, 580),
  // and taking off the full 50 by 30 gives (1200, 550).
  const Case cases[] = {
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {50, 30}, {-10, -10}, {1200, 550, 50, 30}},
      {"centre, pivot lower-left", {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {1060, 490, 100, 100}},
      {"lower-left, pivot centre", {0, 0}, {0.5f, 0.5f}, {40, 20}, {20, 10}, {860, 390, 40, 20}},
      {"top edge middle, pivot bottom", {0.5f, 1}, {0.5f, 0}, {80, 40}, {0, 5}, {1020, 595, 80, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = RectTransform::Create(c.name, panel);
    rt->SetAnchors(c.anchor, c.anchor);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    UISystem::Refresh();
    ExpectRect(rt->canvasBounds(), c.expected);
    // rect() is in the element's own space with the pivot as origin, so a centred 40 by 20 element
    // starts at (-20, -10) wherever it is placed.
    ExpectRect(rt->rect(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y, c.size.x, c.size.y});
  }
  ExpectRect(panel->canvasBounds(), {860, 390, 400, 200});
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParentWithTheirOffsets) {
  RectTransform* fill = RectTransform::Create("Fill", panel);
  fill->Stretch(20, 10, 30, 40);  // left, bottom, right, top
  RectTransform* bar = RectTransform::Create("Bar", panel);
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetPivot({0.5f, 0});
  // Where the anchors are apart, the size is added to the distance between them: 400 - 20 = 380
  // wide. Vertically they coincide, so 60 is the plain height.
  bar->SetSizeDelta({-20, 60});
  bar->SetAnchoredPosition({0, 5});
  UISystem::Refresh();
  ExpectRect(fill->canvasBounds(), {880, 400, 350, 150});
  ExpectRect(bar->canvasBounds(), {870, 395, 380, 60});
  EXPECT_EQ(fill->offsetMin(), Vec2(20, 10));
  // Offsets are measured from the upper-right anchor, so insets of 30 and 40 come back negative.
  EXPECT_EQ(fill->offsetMax(), Vec2(-30, -40));

  // The parent grows about its centre pivot; the stretched child grows with it.
  panel->SetSizeDelta({600, 300});
  UISystem::Refresh();
  // The panel now starts at (760, 340). The insets stay 20 and 10, while the width becomes 600 -
  // 50 = 550 and the height 300 - 50 = 250.
  ExpectRect(fill->canvasBounds(), {780, 350, 550, 250});
  ExpectRect(bar->canvasBounds(), {770, 345, 580, 60});
}

TEST_F(RectTransformTest, LayoutIsRecomputedOnlyWhereSomethingChanged) {
  RectTransform* fixed = RectTransform::Create("Fixed", panel);
  fixed->SetSizeDelta({10, 10});
  RectTransform* fill = RectTransform::Create("Fill", panel);
  fill->Stretch();
  UISystem::Refresh();
  // The stamps are taken after a first refresh, since the initial layout would otherwise count as
  // a change. An unchanged stamp is the evidence that a rectangle was not recomputed.
  uint32_t fixedStamp = fixed->rectStamp(), fillStamp = fill->rectStamp();
  UISystem::Refresh();
  EXPECT_EQ(fixed->rectStamp(), fixedStamp);
  EXPECT_EQ(fill->rectStamp(), fillStamp);

  panel->SetSizeDelta({500, 200});
  UISystem::Refresh();
  EXPECT_EQ(fixed->rectStamp(), fixedStamp) << "a point-anchored child keeps its size";
  EXPECT_NE(fill->rectStamp(), fillStamp);
  EXPECT_FLOAT_EQ(fill->rect().w, 500);
  // Reading a rect between refreshes is brought up to date on demand.
  panel->SetSizeDelta({300, 200});
  EXPECT_FLOAT_EQ(fill->rect().w, 300);
}

TEST_F(RectTransformTest, MovingTheTransformIsAdoptedIntoTheAnchoredPosition) {
  RectTransform* rt = RectTransform::Create("Item", panel);
  rt->SetSizeDelta({10, 10});
  rt->SetAnchoredPosition({10, 20});
  UISystem::Refresh();
  Vec2 local = rt->transform().localPosition();
  EXPECT_EQ(local, Vec2(10, 20));  // panel centre to item pivot
  // Writing to the transform bypasses SetAnchoredPosition. The next refresh has to take the move
  // over, (10, 20) + (5, -5) = (15, 15), rather than put the element back.
  rt->transform().SetLocalPosition(local + Vec2{5, -5});
  UISystem::Refresh();
  EXPECT_EQ(rt->anchoredPosition(), Vec2(15, 15));
  ExpectRect(rt->canvasBounds(), {1060 + 15 - 5, 490 + 15 - 5, 10, 10});

  // Re-parenting with the world position kept leaves it where it was on screen.
  RectTransform* other = RectTransform::Create("Other", canvas->rectTransform());
  other->SetAnchors({0, 0}, {0, 0});
  other->SetPivot({0, 0});
  other->SetSizeDelta({100, 100});
  UISystem::Refresh();
  Rect before = rt->canvasBounds();
  // The new parent has a different anchor point, so the anchored position must be recalculated for
  // the element to stay at the same place on the canvas.
  rt->transform().SetParent(&other->transform(), true);
  UISystem::Refresh();
  ExpectRect(rt->canvasBounds(), before);
  // ...and with local values kept it keeps its anchored position in the new parent.
  rt->transform().SetParent(&panel->transform(), false);
  rt->SetAnchoredPosition({0, 0});
  UISystem::Refresh();
  ExpectRect(rt->canvasBounds(), {1055, 485, 10, 10});
}

TEST_F(RectTransformTest, TransformScaleAndRotationApplyAroundThePivot) {
  RectTransform* rt = RectTransform::Create("Item", panel);
  rt->SetSizeDelta({100, 50});
  rt->transform().SetLocalScale({2, 2});
  UISystem::Refresh();
  ExpectRect(rt->canvasBounds(), {1060 - 100, 490 - 50, 200, 100});
  // The scale is reset first so that the next check measures rotation alone.
  rt->transform().SetLocalScale({1, 1});
  rt->transform().SetLocalRotation(90);
  UISystem::Refresh();
  // canvasBounds is the axis-aligned box around the element, so a quarter turn swaps 100 by 50
  // into 50 by 100 about the same centre.
  ExpectRect(rt->canvasBounds(), {1060 - 25, 490 - 50, 50, 100});
  // Children follow the parent's scale.
  panel->transform().SetLocalScale({0.5f, 0.5f});
  rt->transform().SetLocalRotation(0);
  UISystem::Refresh();
  ExpectRect(panel->canvasBounds(), {960, 440, 200, 100});
  ExpectRect(rt->canvasBounds(), {1060 - 25, 490 - 12.5f, 50, 25});
}

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
  struct Case {
    Vec2 window;
    float match;
    float scale;
    Vec2 canvasSize;
  };
  // Halfway between width and height matching, the scale is the geometric mean of the two ratios:
  // sqrt(1.25 * 1) is about 1.118, where a plain average would give 1.125.
  const float blend = std::sqrt(1.25f);
  // Canvas size is window size divided by scale. At 2400x1080, matching the width gives 2400 /
  // 1920 = 1.25 and a canvas of 1920x864, while matching the height gives 1 and 2400x1080. At
  // 1280x720 both ratios are 2/3, so the match value makes no difference.
  const Case cases[] = {
      {{1280, 720}, 0, 2.0f / 3, {1920, 1080}},    {{1280, 720}, 1, 2.0f / 3, {1920, 1080}},
      {{1280, 720}, 0.5f, 2.0f / 3, {1920, 1080}}, {{2400, 1080}, 1, 1, {2400, 1080}},
      {{2400, 1080}, 0, 1.25f, {1920, 864}},       {{2400, 1080}, 0.5f, blend, {2400 / blend, 1080 / blend}},
  };
  RectTransform* full = RectTransform::Create("Full", canvas->rectTransform());
  full->Stretch();
  RectTransform* corner = RectTransform::Create("Corner", canvas->rectTransform());
  corner->SetAnchors({1, 0}, {1, 0});
  corner->SetPivot({1, 0});
  corner->SetSizeDelta({200, 100});
  corner->SetAnchoredPosition({-40, 40});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y << " match " << c.match);
    canvas->matchWidthOrHeight = c.match;
    UISystem::SetScreen(ScreenMapping::ForWindow(c.window.x, c.window.y));
    UISystem::Refresh();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01f);
    ExpectRect(full->canvasBounds(), {0, 0, c.canvasSize.x, c.canvasSize.y}, 0.01f);
    ExpectRect(corner->canvasBounds(), {c.canvasSize.x - 240, 40, 200, 100}, 0.01f);
    // The corner's lower-right pixel in the window is 40 reference units in from the edges.
    Vec2 inside = {c.window.x - 40 * c.scale - 1, c.window.y - 40 * c.scale - 1};
    // The point is one pixel inside the corner, which avoids testing the exact edge. With scale
    // 1.25 it is window point (2349, 1029), and WindowToScreen flips y before the hit test.
    EXPECT_TRUE(
        corner->ContainsScreenPoint(ScreenMapping::ForWindow(c.window.x, c.window.y).WindowToScreen(inside)));
  }
}

TEST_F(RectTransformTest, SafeAreasKeepHudCornersClearOfNotches) {
  RectTransform* safe = RectTransform::Create("Safe", canvas->rectTransform());
  safe->gameObject().AddComponent<SafeArea>();
  RectTransform* fire = RectTransform::Create("Fire", safe);
  fire->SetAnchors({1, 0}, {1, 0});
  fire->SetPivot({1, 0});
  fire->SetSizeDelta({200, 200});
  ScreenMapping m = ScreenMapping::ForWindow(2400, 1080);
  m.safeArea = {120, 0, 2400 - 240, 1080};  // notches left and right
  UISystem::SetScreen(m);
  // The new mapping is set first, then the SafeArea component gets a frame, and the layout is
  // refreshed before its result is read.
  Step();
  UISystem::Refresh();
  // Canvas units equal window pixels here because the scale is 1. If the canvas matched the width
  // instead, the scale would be 1.25 and the left inset 120 / 1.25 = 96.
  ExpectRect(safe->canvasBounds(), {120, 0, 2160, 1080}, 0.01f);
  ExpectRect(fire->canvasBounds(), {2400 - 120 - 200, 0, 200, 200}, 0.01f);
}

TEST_F(RectTransformTest, LetterboxedFramesMapWindowPointsIntoTheFrame) {
  // A 1920x1080 frame shown at half size with a 100-pixel bar on the left.
  ScreenMapping m = ScreenMapping::Letterboxed({1920, 1080}, {100, 0, 960, 540});
  EXPECT_EQ(m.WindowToScreen({100, 540}), Vec2(0, 0));
  // The bar is subtracted and the half-size picture doubled: (1060 - 100) * 2 = 1920. Window y of
  // 0 is the top, which is 1080 in the frame.
  EXPECT_EQ(m.WindowToScreen({1060, 0}), Vec2(1920, 1080));
  // The reverse direction halves first and then adds the bar: 960 / 2 + 100 = 580, and y becomes
  // 540 - 270 = 270.
  EXPECT_EQ(m.ScreenToWindow({960, 540}), Vec2(580, 270));
}

}  // namespace
}  // namespace engine::ui::testing
