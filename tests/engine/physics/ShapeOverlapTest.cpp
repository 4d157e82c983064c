#include "engine/physics/ShapeOverlap.h"

#include <box2d/b2_distance.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace engine::physics {
namespace {

b2PolygonShape Box(float hx, float hy, b2Vec2 center = {0, 0}, float angle = 0) {
  b2PolygonShape box;
  box.SetAsBox(hx, hy, center, angle);
  return box;
}

b2CircleShape Circle(float radius, b2Vec2 center = {0, 0}) {
  b2CircleShape c;
  c.m_radius = radius;
  c.m_p = center;
  return c;
}

b2Transform At(float x, float y, float angle = 0) {
  return b2Transform(b2Vec2(x, y), b2Rot(angle));
}

struct OverlapCase {
  const char* name;
  bool aIsBox;
  bool bIsBox;
  b2Vec2 bAt;
  bool overlaps;
};

class ShapeOverlapCaseTest : public ::testing::TestWithParam<OverlapCase> {};

// A 1x1 box or a circle of radius 0.5 at the origin against a 1x1 box or a circle of radius 0.5.
// Box2D rounds boxes by 0.01, so two boxes 0.015 apart still touch.
TEST_P(ShapeOverlapCaseTest, AgreesWithBox2D) {
  const OverlapCase& c = GetParam();
  b2PolygonShape boxA = Box(0.5f, 0.5f), boxB = Box(0.5f, 0.5f);
  b2CircleShape circleA = Circle(0.5f), circleB = Circle(0.5f);
  const b2Shape& a = c.aIsBox ? static_cast<const b2Shape&>(boxA) : circleA;
  const b2Shape& b = c.bIsBox ? static_cast<const b2Shape&>(boxB) : circleB;
  b2Transform xfA = At(0, 0), xfB = At(c.bAt.x, c.bAt.y);
  EXPECT_EQ(ShapeOverlap::Test(a, xfA, b, xfB), c.overlaps);
  EXPECT_EQ(b2TestOverlap(&a, 0, &b, 0, xfA, xfB), c.overlaps) << "the case itself follows Box2D";
  EXPECT_EQ(ShapeOverlap::Test(b, xfB, a, xfA), c.overlaps) << "either order";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOverlapCaseTest,
    ::testing::Values(OverlapCase{"BoxesDeep", true, true, {0.3f, 0.2f}, true},
                      OverlapCase{"BoxesWithinSkins", true, true, {1.015f, 0}, true},
                      OverlapCase{"BoxesPastSkins", true, true, {1.03f, 0}, false},
                      OverlapCase{"BoxesCornerToCornerWithinSkins", true, true, {1.01f, 1.01f}, true},
                      OverlapCase{"BoxesCornerToCornerApart", true, true, {1.018f, 1.018f}, false},
                      OverlapCase{"CirclesTouchingInside", false, false, {0.99f, 0}, true},
                      OverlapCase{"CirclesApart", false, false, {0.72f, 0.72f}, false},
                      OverlapCase{"BoxAndCircleSideOn", true, false, {1.005f, 0.2f}, true},
                      OverlapCase{"BoxAndCircleOffTheCorner", true, false, {0.9f, 0.9f}, false},
                      OverlapCase{"BoxAndCircleAtTheCorner", true, false, {0.85f, 0.85f}, true},
                      OverlapCase{"CircleInsideBox", false, true, {0.1f, -0.1f}, true}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return std::string(p.param.name); });

// Random boxes (some off their body's origin, some turned) and circles: the answer is Box2D's,
// away from the exact touching distance where float rounding may fall either way.
TEST(ShapeOverlapTest, MatchesBox2DOverRandomShapes) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-2.0f, 2.0f), size(0.05f, 1.2f), unit(0.0f, 1.0f);
  int boxBox = 0, mixed = 0, turned = 0, overlaps = 0;
  for (int i = 0; i < 20000; ++i) {
    const bool aBox = unit(rng) < 0.6f, bBox = unit(rng) < 0.6f;
    const bool turn = unit(rng) < 0.15f;
    b2PolygonShape pa = Box(size(rng), size(rng), {pos(rng) * 0.2f, pos(rng) * 0.2f});
    b2PolygonShape pb = Box(size(rng), size(rng), {0, 0});
    b2CircleShape ca = Circle(size(rng), {pos(rng) * 0.2f, 0}), cb = Circle(size(rng));
    const b2Shape& a = aBox ? static_cast<const b2Shape&>(pa) : ca;
    const b2Shape& b = bBox ? static_cast<const b2Shape&>(pb) : cb;
    b2Transform xfA = At(pos(rng), pos(rng), turn ? unit(rng) * 3.0f : 0.0f);
    b2Transform xfB = At(pos(rng), pos(rng));
    // Skip the cases within a hair of touching, measured by Box2D itself.
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, 0);
    in.transformA = xfA;
    in.transformB = xfB;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (std::fabs(out.distance - (a.m_radius + b.m_radius)) < 1e-4f) continue;
    const bool expected = b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
    ASSERT_EQ(ShapeOverlap::Test(a, xfA, b, xfB), expected) << "case " << i;
    boxBox += aBox && bBox && !turn;
    mixed += aBox != bBox && !turn;
    turned += turn && aBox;
    overlaps += expected;
  }
  // The draw covers every kind of pair, overlapping and not.
  EXPECT_GT(boxBox, 3000);
  EXPECT_GT(mixed, 3000);
  EXPECT_GT(turned, 500);
  EXPECT_GT(overlaps, 2000);
  EXPECT_LT(overlaps, 18000);
}

TEST(ShapeOverlapTest, OtherPolygonsGoToBox2D) {
  b2PolygonShape triangle;
  const b2Vec2 points[3] = {{0, 0}, {1, 0}, {0, 1}};
  triangle.Set(points, 3);
  b2PolygonShape box = Box(0.25f, 0.25f);
  // Inside the triangle's bounds but past its long side: a bounds test would say yes.
  EXPECT_FALSE(ShapeOverlap::Test(triangle, At(0, 0), box, At(0.9f, 0.9f)));
  EXPECT_TRUE(ShapeOverlap::Test(triangle, At(0, 0), box, At(0.3f, 0.3f)));
  // A turned box reaches past its unturned bounds.
  b2PolygonShape longBox = Box(1.0f, 0.1f);
  EXPECT_TRUE(ShapeOverlap::Test(longBox, At(0, 0, 0.785398f), box, At(0.7f, 0.7f)));
  EXPECT_FALSE(ShapeOverlap::Test(longBox, At(0, 0), box, At(0.7f, 0.7f)));
}

}  // namespace
}  // namespace engine::physics
