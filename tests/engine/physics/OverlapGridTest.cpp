/*
 * Exercises OverlapGrid without a physics world, filing bare PhysicsShape objects under boxes
 * given by hand. The first test churns shapes through the grid and compares each search with a
 * brute-force check over its own record of boxes, so that record and the grid must change
 * together. The second covers boxes too large or not finite, and reuse after clearing. A search
 * hands the shapes it finds to a callback and returns whether it could be carried out at all.
 */
#include "engine/physics/OverlapGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/PhysicsShape.h"

namespace engine::physics {
namespace {

b2AABB Box(float x0, float y0, float x1, float y1) {
  b2AABB b;
  b.lowerBound.Set(x0, y0);
  b.upperBound.Set(x1, y1);
  return b;
}

// Whether a shape's box b comes within the margin (on each side) of the searched box q.
bool Near(const b2AABB& b, const b2AABB& q) {
  // Only b is widened, by twice kMargin, which equals widening both boxes by kMargin. The
  // comparisons are strict, so boxes whose edges just touch count as near.
  const float m = 2 * OverlapGrid::kMargin;
  return !(b.lowerBound.x - m > q.upperBound.x || q.lowerBound.x - m > b.upperBound.x ||
           b.lowerBound.y - m > q.upperBound.y || q.lowerBound.y - m > b.upperBound.y);
}

// Shapes filed, moved and taken out at random: every search names each filed shape near its box
// exactly once, and no other, never one taken out, whatever the size of the shapes (some span
// the level).
TEST(OverlapGridTest, NamesEveryShapeNearABoxAndNoShapeTakenOut) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-40.0f, 40.0f), size(0.02f, 3.0f), unit(0.0f, 1.0f);
  constexpr int kShapes = 300;
  std::vector<std::unique_ptr<PhysicsShape>> shapes;
  std::vector<b2AABB> boxes(kShapes);
  std::vector<bool> filed(kShapes, false);
  for (int i = 0; i < kShapes; ++i) shapes.push_back(std::make_unique<PhysicsShape>());
  auto randomBox = [&] {
    // A quarter of the range keeps y within -10 to 10, crowding the shapes into a band so that the
    // small searches meet enough of them.
    float x = pos(rng), y = pos(rng) * 0.25f;
    float w = unit(rng) < 0.05f ? 60.0f : size(rng), h = unit(rng) < 0.05f ? 30.0f : size(rng);
    // Some sit exactly on cell edges, where rounding down could drop a neighbour.
    if (unit(rng) < 0.2f) x = std::round(x / OverlapGrid::kCell) * OverlapGrid::kCell;
    return Box(x, y, x + w, y + h);
  };
  OverlapGrid grid;
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    for (int k = 0; k < 20; ++k) {
      const auto i = static_cast<std::size_t>(rng() % kShapes);
      if (filed[i] && unit(rng) < 0.3f) {
        grid.Remove(*shapes[i]);
        filed[i] = false;
      } else {
        // Small moves stay in their cells, big ones leave them.
        boxes[i] = unit(rng) < 0.5f && filed[i] ? Box(boxes[i].lowerBound.x + 0.05f, boxes[i].lowerBound.y,
                                                      boxes[i].upperBound.x + 0.05f, boxes[i].upperBound.y)
                                                : randomBox();
        // Also used for a shape already filed, with no Remove first: Place must then drop the old
        // entry, or later searches would name the shape twice or in its former position.
        grid.Place(*shapes[i], boxes[i]);
        filed[i] = true;
      }
    }
    const float qx = pos(rng), qy = pos(rng) * 0.25f;
    const b2AABB query = Box(qx, qy, qx + size(rng), qy + size(rng));
    // A multiset keeps repeats, so a shape named once per cell it spans shows up as a count above
    // 1; a plain set would hide that.
    std::multiset<const PhysicsShape*> seen;
    ASSERT_TRUE(grid.ForEachNear(query, [&](PhysicsShape& s) { seen.insert(&s); }));
    for (int i = 0; i < kShapes; ++i) {
      const PhysicsShape* s = shapes[static_cast<std::size_t>(i)].get();
      const auto times = seen.count(s);
      if (!filed[static_cast<std::size_t>(i)]) {
        ASSERT_EQ(times, 0u) << "shape " << i << " was taken out, round " << round;
      } else if (Near(boxes[static_cast<std::size_t>(i)], query)) {
        ASSERT_EQ(times, 1u) << "shape " << i << " is near the box, round " << round;
        ++found;
      } else {
        ASSERT_EQ(times, 0u) << "shape " << i << " is far from the box, round " << round;
      }
    }
  }
  // Guards against passing for nothing: without hits, the near branch above would have checked no
  // shape.
  EXPECT_GT(found, 500) << "the searches met shapes";
  std::size_t count = 0;
  for (bool f : filed) count += f ? 1 : 0;
  EXPECT_EQ(grid.size(), count);
}

TEST(OverlapGridTest, BoxesTooBigToSearchAreRefusedAndShapesEverywhereAreAlwaysNamed) {
  OverlapGrid grid;
  PhysicsShape small, huge, lost;
  grid.Place(small, Box(0, 0, 0.5f, 0.5f));
  grid.Place(huge, Box(-500, -1, 500, 0));
  const float inf = std::numeric_limits<float>::infinity();
  // An infinitely wide box covers no finite range of cells, yet the search at x = 300 must still
  // name it.
  grid.Place(lost, Box(-inf, 0, inf, 1));
  std::vector<PhysicsShape*> seen;
  EXPECT_TRUE(grid.ForEachNear(Box(300, -0.2f, 300.5f, 0.3f), [&](PhysicsShape& s) { seen.push_back(&s); }));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), &huge), 1) << "far from its middle";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), &lost), 1);
  EXPECT_EQ(seen.size(), 2u) << "not the small one";
  seen.clear();
  // False means the search was refused and the callback never ran, which differs from true with
  // nothing found, as after Clear below.
  EXPECT_FALSE(grid.ForEachNear(Box(-100, -100, 100, 100), [&](PhysicsShape& s) { seen.push_back(&s); }));
  EXPECT_FALSE(grid.ForEachNear(Box(0, 0, std::nanf(""), 1), [&](PhysicsShape& s) { seen.push_back(&s); }));
  EXPECT_TRUE(seen.empty());
  // Filed shapes leave the grid with it.
  grid.Clear();
  EXPECT_EQ(grid.size(), 0u);
  EXPECT_TRUE(grid.ForEachNear(Box(0, 0, 1, 1), [&](PhysicsShape& s) { seen.push_back(&s); }));
  EXPECT_TRUE(seen.empty());
  // Placing the shape again after Clear must file it afresh, not treat it as still sitting in its
  // old cells.
  grid.Place(small, Box(0, 0, 0.5f, 0.5f));
  EXPECT_TRUE(grid.ForEachNear(Box(0.4f, 0.4f, 1, 1), [&](PhysicsShape& s) { seen.push_back(&s); }));
  EXPECT_EQ(seen, std::vector<PhysicsShape*>{&small});
}

}  // namespace
}  // namespace engine::physics
