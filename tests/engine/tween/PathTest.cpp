/*
 * Checks that a path maps progress from 0 to 1 onto distance travelled, for straight and curved
 * paths, and that degenerate point lists still give usable positions.
 */
#include "engine/tween/Path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::tween {
namespace {

using runtime::Vec2;

// The legs measure 3 and 1, so progress 0.75 is the corner and 0.875 is 3.5 units along, halfway
// up the second leg. Progress outside 0 to 1 clamps to the ends.
TEST(PathTest, LinearPathIsWalkedAtConstantSpeed) {
  const Vec2 pts[] = {{0, 0}, {3, 0}, {3, 1}};
  Path path(pts);
  EXPECT_FLOAT_EQ(path.Length(), 4);
  EXPECT_EQ(path.PointAt(0), (Vec2{0, 0}));
  EXPECT_EQ(path.PointAt(0.25f), (Vec2{1, 0}));
  EXPECT_EQ(path.PointAt(0.75f), (Vec2{3, 0}));
  EXPECT_EQ(path.PointAt(0.875f), (Vec2{3, 0.5f}));
  EXPECT_EQ(path.PointAt(1), (Vec2{3, 1}));
  EXPECT_EQ(path.PointAt(-1), (Vec2{0, 0}));
  EXPECT_EQ(path.PointAt(2), (Vec2{3, 1}));
}

TEST(PathTest, CatmullRomPassesThroughEveryPointAndBends) {
  const Vec2 pts[] = {{0, 0}, {2, 2}, {4, 0}, {6, 2}};
  Path path(pts, PathType::CatmullRom, 20);
  for (const Vec2& p : pts) {
    float best = 1e9f;
    // The chords add up to about 8.5, so 2000 steps lie close enough together for a sample to land
    // within 0.01 of a point on the curve.
    for (int i = 0; i <= 2000; ++i) best = std::min(best, Vec2::Distance(path.PointAt(i / 2000.0f), p));
    EXPECT_LT(best, 0.01f) << p.x << "," << p.y;
  }
  EXPECT_GT(path.Length(), Path(pts).Length());  // smooth curves are longer than the chords here
  // Speed stays even: equal steps of progress cover nearly equal distances.
  float lo = 1e9f, hi = 0;
  for (int i = 0; i < 100; ++i) {
    float d = Vec2::Distance(path.PointAt(i / 100.0f), path.PointAt((i + 1) / 100.0f));
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  EXPECT_LT(hi / lo, 1.1f);
}

TEST(PathTest, DegenerateInput) {
  EXPECT_EQ(Path().PointAt(0.5f), (Vec2{0, 0}));
  const Vec2 one[] = {{2, 3}};
  EXPECT_EQ(Path(one).PointAt(0.5f), (Vec2{2, 3}));
  const Vec2 withBad[] = {{0, 0}, {NAN, 1}, {0, 2}};
  Path path(withBad, PathType::CatmullRom);
  EXPECT_EQ(path.points().size(), 2u);
  EXPECT_NEAR(path.PointAt(0.5f).y, 1, 1e-5f);
  // Coinciding points give a path of zero length, which must still yield the point itself.
  const Vec2 same[] = {{1, 1}, {1, 1}};
  EXPECT_EQ(Path(same).PointAt(0.5f), (Vec2{1, 1}));
}

}  // namespace
}  // namespace engine::tween
