/*
 * Checks 2D physics queries against one small scene that is rebuilt for each test: rays, shape
 * casts, overlaps, closest points and collider bounds. Expected numbers follow from box edges, so
 * a 1x1 box centred at x 5 has faces at 4.5 and 5.5. Raycasts, casts and overlaps read the
 * simulated bodies, which pick up moved transforms at a Frame() or a SyncTransforms(), while
 * bounds() follows the transform at once. The query settings are statics on Physics2D, so a value
 * set in a test governs the queries after it.
 */
#include <array>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine::physics::testing {
namespace {

// Along y = 1, left to right: a trigger zone (layer 0) centred at x 3, an enemy (layer 6) at 5,
// a wall (layer 12) at 8, each 1x1; the ground (layer 8) below them, its top at y 0.5.
class QueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    zone = Make("zone", {3, 1});
    AddBox(zone, {1, 1}, true);
    enemy = Make("enemy", {5, 1});
    enemy->SetLayer(LayerMask::NameToLayer("Enemy"));
    AddBox(enemy, {1, 1});
    // Kinematic, so gravity leaves the enemy at x 5 however many frames run. The other three
    // objects get no body.
    AddBody(enemy, RigidbodyType2D::Kinematic);
    wall = Make("wall", {8, 1});
    wall->SetLayer(LayerMask::NameToLayer("Wall"));
    AddBox(wall, {1, 1});
    ground = Make("ground", {0, 0});
    ground->SetLayer(8);
    AddBox(ground, {40, 1});
    // One frame brings the new objects into the simulation before a test queries them.
    Frame();
  }
  GameObject *zone, *enemy, *wall, *ground;
};

// Gives null for a miss, so comparing the result with an expected object fails cleanly instead of
// dereferencing a null collider.
GameObject* HitObject(const RaycastHit2D& h) {
  return h ? &h.collider->gameObject() : nullptr;
}

TEST_F(QueryTest, RaycastFindsFirstHitOnMask) {
  struct Case {
    int mask;
    bool hitTriggers;
    // Null means that the ray must miss; the distance is then not checked.
    const char* expect;
    float distance;
  };
  const Case cases[] = {
      {Physics2D::AllLayers, true, "zone", 2.5f},
      {Physics2D::AllLayers, false, "enemy", 4.5f},
      {LayerMask::GetMask({"Enemy", "Wall"}), true, "enemy", 4.5f},
      {LayerMask::GetMask({"Wall"}), true, "wall", 7.5f},
      {LayerMask::GetMask({"Water"}), true, nullptr, 0},
  };
  for (const Case& c : cases) {
    Physics2D::queriesHitTriggers = c.hitTriggers;
    // The direction has length 2 on purpose: distances must still come out in world units, 2.5 to
    // the zone's left face (3 - 0.5) and not 1.25. The ray runs at y 1, clear of the ground's top
    // at 0.5.
    RaycastHit2D h = Physics2D::Raycast({0, 1}, {2, 0}, 20, c.mask);
    if (!c.expect) {
      EXPECT_FALSE(h) << "mask " << c.mask;
      EXPECT_EQ(h.collider, nullptr);
      continue;
    }
    // Must be an ASSERT, since the next line dereferences the hit object.
    ASSERT_TRUE(h) << c.expect;
    EXPECT_EQ(HitObject(h)->name(), c.expect);
    EXPECT_NEAR(h.distance, c.distance, 1e-4f);
    // The fraction is relative to the ray's full length: 2.5 / 20 = 0.125 for the zone.
    EXPECT_NEAR(h.fraction, c.distance / 20, 1e-5f);
    EXPECT_NEAR(h.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(h.normal.x, -1, 1e-5f);
  }
  Physics2D::queriesHitTriggers = true;
  // The nearest face is at 2.5, just past the ray's end at 2.
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {1, 0}, 2.0f)) << "stops at its distance";
  EXPECT_TRUE(Physics2D::Raycast({0, 1}, {1, 0}));  // unlimited
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, 0}, 20, LayerMask::GetMask({"Wall"}))) << "no direction";
}

TEST_F(QueryTest, RaycastAllIsSortedAndNonAllocFillsTheBuffer) {
  std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0, 1}, {1, 0}, 20);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(HitObject(all[0]), zone);
  EXPECT_EQ(HitObject(all[1]), enemy);
  EXPECT_EQ(HitObject(all[2]), wall);

  std::array<RaycastHit2D, 2> buffer;
  // Three colliders lie on the ray but the buffer holds two: the return value is the number
  // written, and the nearest hits are kept.
  EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 1}, {1, 0}, buffer, 20), 2);
  EXPECT_EQ(HitObject(buffer[0]), zone);
  EXPECT_EQ(HitObject(buffer[1]), enemy);

  // Runs right to left, so it meets the enemy's right face at 5.5 with a normal along +x. It
  // crosses the wall first, which the mask leaves out.
  RaycastHit2D line = Physics2D::Linecast({9, 1}, {0, 1}, LayerMask::GetMask({"Enemy"}));
  ASSERT_TRUE(line);
  EXPECT_NEAR(line.point.x, 5.5f, 1e-4f);
  EXPECT_NEAR(line.normal.x, 1, 1e-5f);
}

TEST_F(QueryTest, RaysStartingInsideAColliderDependOnTheSetting) {
  RaycastHit2D inside = Physics2D::Raycast({5, 1}, {1, 0}, 20);
  ASSERT_TRUE(inside);
  EXPECT_EQ(HitObject(inside), enemy);
  // A ray that starts inside a collider hits it at distance 0, with a normal opposite to the ray's
  // direction.
  EXPECT_EQ(inside.distance, 0);
  EXPECT_NEAR(inside.normal.x, -1, 1e-6f);
  // Now the collider around the start is passed over and the ray goes on to the wall.
  Physics2D::queriesStartInColliders = false;
  EXPECT_EQ(HitObject(Physics2D::Raycast({5, 1}, {1, 0}, 20)), wall);
}

TEST_F(QueryTest, DefaultMaskSkipsIgnoreRaycastLayer) {
  enemy->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  // Starts at x 4, past the zone's right face at 3.5, so the wall is next once the enemy is
  // skipped. The new layer counts without another frame.
  EXPECT_EQ(HitObject(Physics2D::Raycast({4, 1}, {1, 0})), wall);
  EXPECT_EQ(HitObject(Physics2D::Raycast({4, 1}, {1, 0}, 20, Physics2D::AllLayers)), enemy);
}

TEST_F(QueryTest, BoxAndCircleCastsStopAtTheFirstSurface) {
  // The box's size is given in full extents, so it reaches 0.5 ahead of its centre. The wider
  // tolerances below leave room for the skin Box2D puts around polygons.
  RaycastHit2D box = Physics2D::BoxCast({0, 1}, {1, 0.5f}, 0, {1, 0}, 20, LayerMask::GetMask({"Enemy"}));
  ASSERT_TRUE(box);
  EXPECT_EQ(HitObject(box), enemy);
  EXPECT_NEAR(box.centroid.x, 4.0f, 0.03f);  // the box's right face meets the enemy's left at 4.5
  EXPECT_NEAR(box.distance, 4.0f, 0.03f);
  EXPECT_NEAR(box.point.x, 4.5f, 0.03f);
  EXPECT_NEAR(box.normal.x, -1, 1e-3f);

  // The angle is in degrees. Turned by 90, the box reaches 0.1 ahead and stops at 4.5 - 0.1 = 4.4;
  // unturned it would stop at 3.5. It also dips into the ground, which the mask excludes.
  RaycastHit2D rotated = Physics2D::BoxCast({0, 1}, {2, 0.2f}, 90, {1, 0}, 20, LayerMask::GetMask({"Enemy"}));
  ASSERT_TRUE(rotated);
  EXPECT_NEAR(rotated.distance, 4.4f, 0.03f) << "standing up, the box is 0.2 wide";

  RaycastHit2D circle = Physics2D::CircleCast({0, 1}, 0.5f, {1, 0}, 20, LayerMask::GetMask({"Wall"}));
  ASSERT_TRUE(circle);
  EXPECT_EQ(HitObject(circle), wall);
  EXPECT_NEAR(circle.distance, 7.0f, 0.03f);

  // After 3 units the box's right face is at 3.5, short of the enemy's left face at 4.5.
  EXPECT_FALSE(Physics2D::BoxCast({0, 1}, {1, 1}, 0, {1, 0}, 3, LayerMask::GetMask({"Enemy"})));
  // The box spans y 0.75 to 1.25 and so clears the ground, leaving zone, enemy and wall.
  EXPECT_EQ(Physics2D::BoxCastAll({0, 1}, {1, 0.5f}, 0, {1, 0}, 20).size(), 3u);
}

TEST_F(QueryTest, CastOfZeroDistanceReportsWhatTheShapeOverlaps) {
  // An attack box in front of a character: a cast of distance 0.
  RaycastHit2D h = Physics2D::BoxCast({5.5f, 1}, {2, 0.5f}, 0, {1, 0}, 0, LayerMask::GetMask({"Enemy"}));
  ASSERT_TRUE(h);
  EXPECT_EQ(HitObject(h), enemy);
  EXPECT_EQ(h.distance, 0);
  // With starting overlaps ignored, a cast that does not move has nothing left to hit.
  Physics2D::queriesStartInColliders = false;
  EXPECT_FALSE(Physics2D::BoxCast({5.5f, 1}, {2, 0.5f}, 0, {1, 0}, 0, LayerMask::GetMask({"Enemy"})));
}

TEST_F(QueryTest, OverlapsFindCollidersOnTheMask) {
  // The circle reaches down to y 1.4, just below the enemy's top at 1.5; from 2.2 it ends at 1.6
  // and misses.
  EXPECT_EQ(&Physics2D::OverlapCircle({5, 2}, 0.6f, LayerMask::GetMask({"Enemy"}))->gameObject(), enemy);
  EXPECT_EQ(Physics2D::OverlapCircle({5, 2.2f}, 0.6f, LayerMask::GetMask({"Enemy"})), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({5, 2}, 0.6f, LayerMask::GetMask({"Wall"})), nullptr);

  std::vector<Collider2D*> all = Physics2D::OverlapCircleAll({4, 1}, 1.6f);
  EXPECT_EQ(all.size(), 3u);  // zone, enemy, ground
  std::array<Collider2D*, 2> buffer{};
  // Three colliders match but two fit. Which two is left open: the checks ask just for distinct,
  // non-null entries.
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({4, 1}, 1.6f, buffer), 2);
  EXPECT_NE(buffer[0], nullptr);
  EXPECT_NE(buffer[1], buffer[0]);
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::OverlapCircleAll({4, 1}, 1.6f).size(), 2u);
  Physics2D::queriesHitTriggers = true;

  // Spans x 5.4 to 7.6, overlapping each box by 0.1.
  EXPECT_EQ(Physics2D::OverlapBoxAll({6.5f, 1}, {2.2f, 0.5f}, 0).size(), 2u);  // enemy and wall
  // Turned upright, the box spans x 6.25 to 6.75 and fits the gap. It reaches down into the
  // ground, hence the mask.
  EXPECT_EQ(
      Physics2D::OverlapBoxAll({6.5f, 1}, {2.2f, 0.5f}, 90, LayerMask::GetMask({"Enemy", "Wall"})).size(),
      0u);
  EXPECT_EQ(Physics2D::OverlapPoint({8.4f, 1.4f}), wall->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({6.5f, 1}), nullptr);
  // At y 0.45 the point is inside the ground but just under the zone's bottom edge at 0.5.
  EXPECT_EQ(Physics2D::OverlapPointAll({3, 0.45f}).size(), 1u);
}

TEST_F(QueryTest, QueriesSeeStaticCollidersWhereTheirTransformsMoved) {
  wall->transform().SetPosition({12, 1});
  Frame();
  RaycastHit2D h = Physics2D::Raycast({0, 1}, {1, 0}, 20, LayerMask::GetMask({"Wall"}));
  ASSERT_TRUE(h);
  EXPECT_NEAR(h.point.x, 11.5f, 1e-4f);
  // Deactivating takes effect on the next query, with no frame in between.
  wall->SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {1, 0}, 20, LayerMask::GetMask({"Wall"}))) << "inactive: not there";
}

TEST_F(QueryTest, BoundsFollowTransformsAtOnceAndQueriesAfterASync) {
  // A mover translates its object, then reads its bounds in the same frame.
  auto* enemyBox = enemy->GetComponent<BoxCollider2D>();
  enemy->transform().SetPosition({6, 1});
  wall->transform().SetPosition({9, 1});
  EXPECT_NEAR(enemyBox->bounds().Center().x, 6.0f, 1e-4f);
  // The rect's x is its left edge, 9 - 0.5, not its centre.
  EXPECT_NEAR(wall->GetComponent<BoxCollider2D>()->bounds().x, 8.5f, 1e-4f);
  // Queries see the last step until the bodies are synced.
  int mask = LayerMask::GetMask({"Enemy", "Wall"});
  EXPECT_NEAR(Physics2D::Raycast({4, 1}, {1, 0}, 20, mask).point.x, 4.5f, 1e-4f);
  Physics2D::SyncTransforms();
  EXPECT_NEAR(Physics2D::Raycast({4, 1}, {1, 0}, 20, mask).point.x, 5.5f, 1e-4f);
  // Starts between the enemy's right face at 6.5 and the wall, to show that the wall was synced
  // too.
  EXPECT_NEAR(Physics2D::Raycast({7, 1}, {1, 0}, 20, mask).point.x, 8.5f, 1e-4f);
}

TEST_F(QueryTest, ClosestPointAndBoundsFollowTheShape) {
  auto* box = enemy->GetComponent<BoxCollider2D>();
  Vec2 above = box->ClosestPoint({5.2f, 4});
  EXPECT_NEAR(above.x, 5.2f, 1e-4f);
  EXPECT_NEAR(above.y, 1.5f, 1e-4f);
  Vec2 corner = box->ClosestPoint({7, -1});
  EXPECT_NEAR(corner.x, 5.5f, 1e-4f);
  EXPECT_NEAR(corner.y, 0.5f, 1e-4f);
  Vec2 inside{5.1f, 1.2f};
  // A point inside the box comes back unchanged, hence the exact comparison.
  EXPECT_EQ(box->ClosestPoint(inside), inside);
  EXPECT_TRUE(box->OverlapPoint(inside));
  EXPECT_FALSE(box->OverlapPoint({6, 1}));

  GameObject* ball = Make("ball", {0, 5});
  // An uneven scale does not stretch the circle into an ellipse: the centre moves to x 1 and the
  // radius becomes 1, so it spans x 0 to 2.
  ball->transform().SetLocalScale({2, 1});
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.5f);
  circle->SetOffset({0.5f, 0});
  Vec2 right = circle->ClosestPoint({10, 5});
  EXPECT_NEAR(right.x, 2.0f, 1e-4f) << "offset scaled to 1, radius by the larger axis to 1";
  runtime::Rect rb = circle->bounds();
  EXPECT_NEAR(rb.x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb.w, 2.0f, 1e-4f);

  GameObject* plank = Make("plank", {0, 10});
  plank->transform().SetRotation(90);
  BoxCollider2D* plankBox = AddBox(plank, {2, 1});
  runtime::Rect pb = plankBox->bounds();
  EXPECT_NEAR(pb.w, 1.0f, 1e-4f);
  EXPECT_NEAR(pb.h, 2.0f, 1e-4f);
  // A disabled collider has no shape: its bounds are empty and ClosestPoint returns the point it
  // was given.
  plankBox->SetEnabled(false);
  EXPECT_EQ(plankBox->bounds().w, 0);
  EXPECT_EQ(plankBox->ClosestPoint({3, 3}), Vec2(3, 3));
}

TEST_F(QueryTest, CapsuleAndPolygonShapes) {
  GameObject* pill = Make("pill", {20, 5});
  auto* capsule = pill->AddComponent<CapsuleCollider2D>();
  capsule->SetSize({1, 3});
  runtime::Rect b = capsule->bounds();
  EXPECT_NEAR(b.w, 1.0f, 1e-4f);
  EXPECT_NEAR(b.h, 3.0f, 1e-4f);
  EXPECT_TRUE(capsule->OverlapPoint({20, 6.4f}));
  // The upper cap is centred at (20, 6) with radius 0.5. This point is about 0.64 away, though
  // still within the bounds.
  EXPECT_FALSE(capsule->OverlapPoint({20.45f, 6.45f})) << "the end is round";
  capsule->SetDirection(CapsuleDirection2D::Horizontal);
  b = capsule->bounds();
  EXPECT_NEAR(b.w, 3.0f, 1e-4f) << "shorter along than across: a circle as wide as the capsule";
  EXPECT_NEAR(b.h, 3.0f, 1e-4f);

  // A concave L whose notch must stay empty.
  GameObject* ell = Make("ell", {30, 5});
  auto* poly = ell->AddComponent<PolygonCollider2D>();
  // Points are local to the object at (30, 5), so the notch around local (1.5, 1.5) is tested at
  // (31.5, 6.5).
  std::vector<Vec2> pts{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  ASSERT_TRUE(poly->SetPoints(pts));
  EXPECT_TRUE(poly->OverlapPoint({30.5f, 6.5f}));
  EXPECT_TRUE(poly->OverlapPoint({31.5f, 5.5f}));
  EXPECT_FALSE(poly->OverlapPoint({31.5f, 6.5f}));
  std::vector<Vec2> bad{{0, 0}, {1, 1}};
  // Two points cannot form a polygon and are refused.
  EXPECT_FALSE(poly->SetPoints(bad));
  std::vector<Vec2> flat{{0, 0}, {1, 0}, {2, 0}};
  EXPECT_TRUE(poly->SetPoints(flat)) << "accepted, but builds nothing";
  // The collinear points have replaced the L, so its old area no longer answers either.
  EXPECT_EQ(poly->bounds().w, 0);
  EXPECT_FALSE(poly->OverlapPoint({30.5f, 5}));
}

}  // namespace
}  // namespace engine::physics::testing
