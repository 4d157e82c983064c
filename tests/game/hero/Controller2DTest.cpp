#include "game/hero/Controller2D.h"

#include "HeroTestSupport.h"
#include "engine/physics/BoxCollider2D.h"

namespace game::testing {
namespace {

using engine::runtime::Vec3;

class Controller2DTest : public HeroWorld {
 protected:
  // A character box of 0.6 x 1.4 standing on the origin.
  Controller2D* MakeMover(int rays = 4) {
    GameObject* obj = GameObject::Create("Mover");
    obj->SetActive(false);
    auto* c = obj->AddComponent<Controller2D>();
    c->collisionMask = 1 << kWallLayer;
    c->horizontalRayCount = rays;
    c->verticalRayCount = rays;
    c->colliderSize = {0.6f, 1.4f};
    c->colliderOffset = {0, 0.7f};
    obj->SetActive(true);
    return c;
  }
  static float RightEdge(Controller2D& c) { return c.collider->bounds().x + c.collider->bounds().w; }
};

TEST_F(Controller2DTest, MovesFreelyWithoutWalls) {
  Controller2D* c = MakeMover();
  Vec3 moved = c->Move({1.5f, -0.5f, 3});
  EXPECT_FLOAT_EQ(moved.x, 1.5f);
  EXPECT_FLOAT_EQ(moved.y, -0.5f);
  EXPECT_FLOAT_EQ(moved.z, 3);
  EXPECT_NEAR(c->transform().position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(c->transform().position().y, -0.5f, 1e-5f);
}

TEST_F(Controller2DTest, WallStopsTheCastBoxSkinWidthShort) {
  MakeBox("Wall", kWallLayer, {2.5f, 0}, {1, 10});  // left face at x = 2
  Controller2D* c = MakeMover();
  c->Move({5, 0, 0});
  // The rays start skinWidth inside the collider, so the collider closes on the wall and the
  // cast box stops skinWidth short of it.
  EXPECT_NEAR(RightEdge(*c), 2.0f, 2e-3f);
  c->UpdateRaycastOrigins();
  EXPECT_NEAR(2.0f - c->raycastOrigins.bottomRight.x, Controller2D::skinWidth, 2e-3f);
  // Pressing on: no further.
  const float x = c->transform().position().x;
  Vec3 again = c->Move({1, 0, 0});
  EXPECT_NEAR(again.x, 0, 2e-3f);
  EXPECT_NEAR(c->transform().position().x, x, 2e-3f);
  // Walking away is free.
  EXPECT_FLOAT_EQ(c->Move({-1, 0, 0}).x, -1);
}

TEST_F(Controller2DTest, DiagonalIntoAWallSlidesAlongTheFreeAxis) {
  MakeBox("Wall", kWallLayer, {2.5f, 0}, {1, 10});
  Controller2D* c = MakeMover();
  c->Move({5, 0, 0});  // up against the wall
  const float y = c->transform().position().y;
  Vec3 moved = c->Move({0.5f, 0.4f, 0});
  EXPECT_NEAR(moved.x, 0, 2e-3f);
  EXPECT_FLOAT_EQ(moved.y, 0.4f);
  EXPECT_NEAR(c->transform().position().y, y + 0.4f, 1e-5f);
}

TEST_F(Controller2DTest, FloorAndCeilingStopVerticalMoves) {
  MakeBox("Floor", kWallLayer, {0, -1.5f}, {10, 1});   // top face at y = -1
  MakeBox("Ceiling", kWallLayer, {0, 3.5f}, {10, 1});  // bottom face at y = 3
  Controller2D* c = MakeMover();
  c->Move({0, -4, 0});
  EXPECT_NEAR(c->collider->bounds().y, -1.0f, 2e-3f);
  c->Move({0, 10, 0});
  EXPECT_NEAR(c->collider->bounds().y + c->collider->bounds().h, 3.0f, 2e-3f);
}

TEST_F(Controller2DTest, LayersOutsideTheMaskDoNotStop) {
  MakeBox("Enemy", kEnemyLayer, {2.5f, 0}, {1, 10});
  Controller2D* c = MakeMover();
  EXPECT_FLOAT_EQ(c->Move({5, 0, 0}).x, 5);
}

TEST_F(Controller2DTest, ARayCountOfOneIsUsedAsTwo) {
  Controller2D* c = MakeMover(1);
  EXPECT_EQ(c->horizontalRayCount, 2);
  EXPECT_EQ(c->verticalRayCount, 2);
  // Two rays span the whole shrunk box, corner to corner.
  EXPECT_NEAR(c->horizontalRaySpacing, 1.4f - 2 * Controller2D::skinWidth, 1e-4f);
  EXPECT_NEAR(c->verticalRaySpacing, 0.6f - 2 * Controller2D::skinWidth, 1e-4f);
}

TEST_F(Controller2DTest, AThinWallBetweenTheRaysOfASparseSetIsMissedButNotByADenseOne) {
  // A ledge 0.2 high at knee height: two rays (feet and head) pass above and below it.
  MakeBox("Ledge", kWallLayer, {2.5f, 0.5f}, {1, 0.2f});
  Controller2D* sparse = MakeMover(2);
  EXPECT_FLOAT_EQ(sparse->Move({5, 0, 0}).x, 5);
  Controller2D* dense = MakeMover(8);
  EXPECT_LT(dense->Move({5, 0, 0}).x, 2);
}

TEST_F(Controller2DTest, NonFiniteMovesAreIgnored) {
  Controller2D* c = MakeMover();
  c->Move({std::numeric_limits<float>::quiet_NaN(), 1, 0});
  EXPECT_FLOAT_EQ(c->transform().position().x, 0);
  EXPECT_FLOAT_EQ(c->transform().position().y, 0);
}

}  // namespace
}  // namespace game::testing
