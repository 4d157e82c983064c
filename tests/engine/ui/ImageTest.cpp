/*
 * Measures the triangles that filled images produce, and checks the sizing rules that depend on
 * the sprite. Area tells how much of the rectangle is covered and Centroid tells where, so
 * together they catch a fill of the right size on the wrong side. The fixture's vertex list is
 * reused between builds, so each build has to replace what the last one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Image.h"

namespace engine::ui::testing {
namespace {

// Area covered by a triangle list.
float Area(const std::vector<UIVertex>& tris) {
  float a = 0;
  // A trailing incomplete triangle is skipped, and an empty list gives 0.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
    // Half the absolute cross product of two edges, so winding does not matter; overlapping
    // triangles would count twice and show up as too much area.
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// Mean x and y of the covered area, to tell which side a fill grows from.
Vec2 Centroid(const std::vector<UIVertex>& tris) {
  Vec2 c{};
  float total = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
    float a = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    // Each triangle's centre, (p + q + r) / 3, is weighted by its area.
    c += (p + q + r) * (a / 3);
    total += a;
  }
  // Nothing covered yields the origin instead of a division by zero; the case with amount 0 relies
  // on this.
  return total > 0 ? c / total : Vec2{};
}

class ImageTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RectTransform* rt = RectTransform::Create("Image", Canvas::Create()->rectTransform());
    rt->SetSizeDelta({200, 100});  // centred on the pivot: x -100..100, y -50..50
    image = rt->gameObject().AddComponent<Image>();
    image->type = Image::Type::Filled;
  }
  Image* image = nullptr;
  std::vector<UIVertex> tris;
};

TEST_F(ImageTest, FillAmountsCoverThatShareOfTheRectangle) {
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 centroid;  // where the filled part lies
  };
  // Expected centres follow from the covered part. Vertical 0.3 from the top covers y 20 to 50,
  // centre 35. Three quadrants centred on (-50, 25), (50, 25) and (-50, -25) average to (-50/3,
  // 25/3). Radial cases use whole quarter turns, where the covered area is a whole number of
  // quadrants.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, true, 0.25f, {-75, 0}},
      {Image::FillMethod::Horizontal, 1, true, 0.25f, {75, 0}},
      {Image::FillMethod::Vertical, 0, true, 0.5f, {0, -25}},
      {Image::FillMethod::Vertical, 1, true, 0.3f, {0, 35}},
      // Radial from the bottom, clockwise: the first quarter is the lower-left quadrant.
      {Image::FillMethod::Radial360, 0, true, 0.25f, {-50, -25}},
      {Image::FillMethod::Radial360, 0, false, 0.25f, {50, -25}},
      {Image::FillMethod::Radial360, 2, true, 0.5f, {50, 0}},
      // From the right, anticlockwise: every quadrant but the lower-right.
      {Image::FillMethod::Radial360, 1, false, 0.75f, {-50.0f / 3, 25.0f / 3}},
      {Image::FillMethod::Radial360, 3, true, 1, {0, 0}},
      {Image::FillMethod::Radial360, 0, true, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    image->BuildFillGeometry(tris);
    EXPECT_NEAR(Area(tris), 200 * 100 * c.amount, 0.5f);
    Vec2 centroid = Centroid(tris);
    EXPECT_NEAR(centroid.x, c.centroid.x, 0.5f);
    EXPECT_NEAR(centroid.y, c.centroid.y, 0.5f);
  }
}

TEST_F(ImageTest, RadialFillsGrowSmoothlyAndUvsFollowThePositions) {
  image->fillMethod = Image::FillMethod::Radial360;
  float last = 0;
  for (int i = 1; i <= 40; ++i) {
    image->SetFillAmount(i / 40.0f);
    image->BuildFillGeometry(tris);
    float a = Area(tris);
    // Strictly greater: even 1/40 must cover something, and no step may stall where the sweep
    // passes a corner or a quadrant.
    EXPECT_GT(a, last);
    last = a;
    for (const UIVertex& v : tris) {
      EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4f);
      // V runs downwards: the top edge, y 50, maps to 0 and the bottom edge, y -50, to 1.
      EXPECT_NEAR(v.uv.y, 1 - (v.position.y + 50) / 100, 1e-4f);
    }
  }
  // The loop ended at amount 1, and after NaN it must still read 1. Finite values outside 0 to 1
  // are clamped.
  image->SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(3);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST_F(ImageTest, NativeSizeAndPreservedAspect) {
  image->type = Image::Type::Simple;
  image->sprite.width = 64;
  image->sprite.height = 32;
  image->sprite.texture = reinterpret_cast<render::Texture*>(this);  // only measured, never drawn
  image->preserveAspect = true;
  auto* rt = image->rectTransform();
  rt->SetSizeDelta({100, 100});
  // The sprite is 2:1, so a 100 by 100 rectangle is limited by its width and draws 100 by 50,
  // centred. At 40 wide it draws 40 by 20.
  ExpectRect(image->DrawRect(), {-50, -25, 100, 50});
  rt->SetSizeDelta({40, 100});
  ExpectRect(image->DrawRect(), {-20, -10, 40, 20});
  image->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta(), Vec2(64, 32));
  // Stretched anchors keep following the parent: only the extra size is set.
  rt->SetAnchors({0, 0.5f}, {1, 0.5f});
  image->SetNativeSize();
  // Across stretched anchors the width is the parent's width plus sizeDelta.x, so the check reads
  // the resulting rectangle and not sizeDelta.
  EXPECT_FLOAT_EQ(rt->rect().w, 64);
}

}  // namespace
}  // namespace engine::ui::testing
