/*
 * Checks how shapes, glows and patterns turn into pixel images, at points where the right value
 * follows from geometry. Most tests fill in a ShapeDesc, rasterize it and read alpha at points in
 * the shape's own space. These lookups use the pivot and scale carried by the result, so they
 * still hold when the rasterizer lowers the scale.
 */
#include "engine/render/ShapeRasterizer.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

using runtime::Color;
using runtime::Vec2;

// Pixel under a shape-space point.
Rgba8 At(const RasterizedShape& r, Vec2 p) {
  // Shape space has y up while image rows run down, hence the minus on y. At 100 pixels per unit,
  // {0.9, 0.4} reads 90 px right of the pivot and 40 px above it.
  int x = static_cast<int>(r.pivot.x + p.x * r.pixelsPerUnit);
  int y = static_cast<int>(r.pivot.y - p.y * r.pixelsPerUnit);
  return r.image.GetClamped(x, y);
}

ShapeDesc Box(float w, float h, float radius = 0) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::RoundedBox;
  s.width = w;
  s.height = h;
  s.cornerRadius = radius;
  s.fill = Color::Hex(0xFF0000);
  return s;
}

TEST(ShapeRasterizer, CoverageIsSolidInsideEmptyOutsideAndPartialOnTheRim) {
  ShapeDesc ellipse;
  ellipse.kind = ShapeDesc::Kind::Ellipse;
  ellipse.width = 2;
  ellipse.height = 1;
  ShapeDesc poly;
  poly.kind = ShapeDesc::Kind::Polygon;
  poly.points = {{-1, -0.5f}, {1, -0.5f}, {0, 0.5f}};
  ShapeDesc stroke;
  stroke.kind = ShapeDesc::Kind::Stroke;
  stroke.points = {{-1, 0}, {0, 0}, {0, 1}};
  stroke.strokeWidth = 0.4f;

  // Some outside points lie within the bounding box, so they test the curve itself. The rounded
  // corner's circle is centred at {0.6, 0.1}, and {0.97, 0.47} is about 0.52 from it against a
  // radius of 0.4. For the ellipse, 0.8² + (0.4 / 0.5)² = 1.28, above 1.
  struct Case {
    const char* name;
    ShapeDesc shape;
    Vec2 inside, outside;
  } cases[] = {
      {"box", Box(2, 1), {0.9f, 0.4f}, {1.1f, 0}},
      {"rounded box corner", Box(2, 1, 0.4f), {0, 0}, {0.97f, 0.47f}},
      {"ellipse", ellipse, {0.9f, 0}, {0.8f, 0.4f}},
      {"polygon", poly, {0, 0.3f}, {0.6f, 0.3f}},
      {"stroke elbow", stroke, {0, 0.15f}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterizedShape r = ShapeRasterizer::Rasterize(c.shape, 100);
    ASSERT_FALSE(r.image.empty());
    EXPECT_EQ(At(r, c.inside).a, 255);
    EXPECT_EQ(At(r, c.outside).a, 0);
    // The image margin stays clear.
    EXPECT_EQ(r.image.Get(0, 0).a, 0);
    EXPECT_EQ(r.image.Get(r.image.width() - 1, r.image.height() - 1).a, 0);
  }
}

TEST(ShapeRasterizer, EdgePixelsAreBlendedInProportionToCoverage) {
  // At 100 px/unit the right edge of this box crosses a pixel column a quarter of the way in.
  ShapeDesc s = Box(1.0025f, 1.0f);
  RasterizedShape r = ShapeRasterizer::Rasterize(s, 100);
  int row = static_cast<int>(r.pivot.y);
  float edge = r.pivot.x + 50.125f;
  int edgeX = static_cast<int>(edge);
  // The alpha expected below holds only if the edge falls a quarter into its pixel, which depends
  // on the pivot, so that is asserted first. A quarter of 255 is 63.75.
  ASSERT_NEAR(edge - edgeX, 0.25f, 1e-3f);
  EXPECT_EQ(r.image.Get(edgeX - 1, row).a, 255);
  EXPECT_NEAR(r.image.Get(edgeX, row).a, 64, 2);
  EXPECT_EQ(r.image.Get(edgeX + 1, row).a, 0);

  // A diagonal edge gives a ramp of partial pixels, each strictly between empty and full.
  ShapeDesc tri;
  tri.kind = ShapeDesc::Kind::Polygon;
  tri.points = {{0, 0}, {1, 0}, {0, 1}};
  RasterizedShape t = ShapeRasterizer::Rasterize(tri, 64);
  // The sampled row crosses the vertical side and the slope. A 45 degree edge touches at most two
  // pixels of a row and the vertical side can add one, hence the limit of 3.
  int partial = 0;
  for (int x = 0; x < t.image.width(); ++x) {
    uint8_t a = t.image.Get(x, static_cast<int>(t.pivot.y) - 20).a;
    if (a > 0 && a < 255) ++partial;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 3);
}

TEST(ShapeRasterizer, OutlineIsDrawnInsideTheSilhouetteInTheOutlineColour) {
  ShapeDesc s = Box(2, 2);
  s.fill = Color::Hex(0x00FF00);
  s.outline = Color::Hex(0x101010);
  s.outlineWidth = 0.2f;
  RasterizedShape r = ShapeRasterizer::Rasterize(s, 50);
  // Outside stays empty: the outline does not grow the shape.
  EXPECT_EQ(At(r, {1.05f, 0}).a, 0);
  Rgba8 rim = At(r, {0.9f, 0});
  EXPECT_EQ(rim, (Rgba8{16, 16, 16, 255}));
  Rgba8 centre = At(r, {0, 0});
  EXPECT_EQ(centre, (Rgba8{0, 255, 0, 255}));
}

TEST(ShapeRasterizer, PivotAndBoundsPlaceTheShapeOrigin) {
  ShapeDesc poly;
  poly.kind = ShapeDesc::Kind::Polygon;
  poly.points = {{1, 1}, {3, 1}, {3, 2}, {1, 2}};
  RasterizedShape r = ShapeRasterizer::Rasterize(poly, 10);
  // Origin lies left of and below the polygon, so outside the image.
  EXPECT_LT(r.pivot.x, 0);
  EXPECT_GT(r.pivot.y, r.image.height());
  EXPECT_NEAR(r.bounds.x, 1 - ShapeRasterizer::kMarginPx / 10.0f, 1e-4f);
  EXPECT_NEAR(r.bounds.w * 10, r.image.width(), 1e-3f);
  EXPECT_EQ(At(r, {2, 1.5f}).a, 255);
}

TEST(ShapeRasterizer, UndrawableShapesGiveEmptyImages) {
  ShapeDesc twoPoints;
  twoPoints.kind = ShapeDesc::Kind::Polygon;
  twoPoints.points = {{0, 0}, {1, 1}};
  // NaN compares false with everything, so a plain check for width <= 0 would let it through.
  ShapeDesc nan = Box(NAN, 1);
  ShapeDesc zero = Box(0, 1);
  ShapeDesc noStroke;
  noStroke.kind = ShapeDesc::Kind::Stroke;
  for (const ShapeDesc& s : {twoPoints, nan, zero, noStroke})
    EXPECT_TRUE(ShapeRasterizer::Rasterize(s, 10).image.empty());
  EXPECT_TRUE(ShapeRasterizer::Rasterize(Box(1, 1), -5).image.empty());
}

TEST(ShapeRasterizer, HugeShapesAreClampedToTheMaximumSide) {
  // At full scale this box would be 100000 px wide. At uses the reduced scale from the result, so
  // it still finds the centre.
  RasterizedShape r = ShapeRasterizer::Rasterize(Box(100, 10), 1000);
  EXPECT_LE(r.image.width(), ShapeRasterizer::kMaxSidePx);
  EXPECT_LT(r.pixelsPerUnit, 1000);
  EXPECT_EQ(At(r, {0, 0}).a, 255);
}

TEST(ShapeRasterizer, GlowFadesFromCoreToRim) {
  GlowDesc g;
  g.sizePx = 64;
  g.core = 0.25f;
  PixelBuffer img = ShapeRasterizer::Glow(g);
  EXPECT_EQ(img.Get(32, 32).a, 255);
  // The fade is sampled 20 and 12 px from the centre. The corner is about 45 px away, outside the
  // 32 px circle that fits the image.
  uint8_t mid = img.Get(32 + 20, 32).a;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 255);
  EXPECT_GT(img.Get(32 + 12, 32).a, mid);
  EXPECT_EQ(img.Get(0, 0).a, 0);
}

TEST(ShapeRasterizer, PatternsTileSeamlessly) {
  for (auto kind : {PatternDesc::Kind::Checker, PatternDesc::Kind::Stripes, PatternDesc::Kind::Diagonal,
                    PatternDesc::Kind::Dots, PatternDesc::Kind::Bricks}) {
    PatternDesc p;
    p.kind = kind;
    p.widthPx = p.heightPx = 64;
    p.cellPx = 16;
    PixelBuffer img = ShapeRasterizer::Pattern(p);
    // Each pattern repeats every 2 cells, which divides the tile, so the tile's edges meet.
    for (int y = 0; y < 64; ++y) {
      SCOPED_TRACE(static_cast<int>(kind));
      ASSERT_EQ(img.Get(0, y), img.Get(32, y));
      ASSERT_EQ(img.Get(y, 0), img.Get(y, 32));
    }
  }
  // Kind and cell size stay at their defaults, so the reads below depend on those too.
  PatternDesc checker;
  checker.a = Color::White();
  checker.b = Color::Black();
  PixelBuffer c = ShapeRasterizer::Pattern(checker);
  EXPECT_EQ(c.Get(0, 0).r, 255);
  EXPECT_EQ(c.Get(16, 0).r, 0);
}

}  // namespace
}  // namespace engine::render
