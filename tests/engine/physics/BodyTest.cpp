/*
 * Checks that Rigidbody2D, colliders and Transforms agree after physics frames. Each test builds
 * objects with the fixture's helpers, changes a Transform or a body, runs frames, then reads back
 * the pose, the velocity or what OverlapPoint finds. Changes pass both ways: a Transform moved by
 * code carries the body along, and a body moved by the step updates its Transform. The expected
 * distances rest on 60 frames to the second, so a speed of 6 covers 0.1 in a frame.
 */
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace engine::physics::testing {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, DynamicBodyFallsAndItsTransformFollows) {
  GameObject* crate = Make("crate", {0, 10});
  AddBox(crate, {1, 1});
  Rigidbody2D* rb = AddBody(crate, RigidbodyType2D::Dynamic);
  Frames(60);
  // One second of free fall under -9.81 with Box2D's semi-implicit Euler: 4.9 plus a step's worth.
  float y = crate->transform().position().y;
  // The steps sum to 9.81 * (60 * 61 / 2) / 3600 = 4.987, so y ends near 5.013, well within 0.05
  // of the 5.015 expected here.
  EXPECT_NEAR(y, 10 - 4.905f - 0.08f, 0.05f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
  EXPECT_EQ(crate->transform().rotation(), 0.0f);

  Physics2D::SetGravity({0, 0});
  // Without gravity the body would still keep the speed it fell with, so that has to be cleared
  // too.
  rb->SetVelocity({0, 0});
  Frames(10);
  EXPECT_NEAR(crate->transform().position().y, y, 1e-4f) << "no gravity, no motion";

  // World gravity comes back on the next line, so only the scale can hold the crate still.
  rb->SetGravityScale(0);
  Physics2D::SetGravity({0, -9.81f});
  Frames(10);
  EXPECT_NEAR(crate->transform().position().y, y, 1e-4f) << "gravity scale 0";
}

TEST_F(BodyTest, TransformMovedByCodeTeleportsTheBody) {
  GameObject* crate = Make("crate", {0, 0});
  AddBox(crate, {1, 1});
  // Kinematic and without velocity, so the Transform writes alone can account for the new pose.
  Rigidbody2D* rb = AddBody(crate, RigidbodyType2D::Kinematic);
  crate->transform().SetPosition({3, 4});
  crate->transform().SetRotation(30);
  Frame();
  EXPECT_NEAR(rb->position().x, 3, 1e-5f);
  EXPECT_NEAR(rb->position().y, 4, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
  EXPECT_NEAR(crate->transform().position().x, 3, 1e-5f);
}

// Code that writes a moving body's own pose back every frame (a bob or a scale held at rest)
// neither pins it nor teleports it; a real move by code still does.
TEST_F(BodyTest, RewritingTheSamePoseLeavesAMovingBodyAlone) {
  GameObject* shot = Make("shot", {0, 0});
  AddBox(shot, {0.2f, 0.2f}, true);
  Rigidbody2D* rb = AddBody(shot, RigidbodyType2D::Dynamic, 0);
  rb->SetVelocity({6, 0});
  for (int i = 0; i < 30; ++i) {
    Frame();
    runtime::Transform& t = shot->transform();
    t.SetPosition(t.position());
    t.SetLocalScale(t.localScale());
    t.SetRotation(t.rotation());
  }
  // 30 frames at 0.1 each. A body pinned by the rewrites would fall short of 3.
  EXPECT_NEAR(shot->transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 6.0f, 1e-4f) << "no teleport cut its speed";
  shot->transform().SetPosition({-2, 1});
  Frame();
  // The teleport to -2 is taken up first and the same frame then adds 0.1 of motion, giving -1.9:
  // a real move keeps the velocity.
  EXPECT_NEAR(shot->transform().position().x, -1.9f, 1e-3f);
  EXPECT_NEAR(shot->transform().position().y, 1.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyMovesByVelocityAndMovePosition) {
  GameObject* lift = Make("lift", {0, 0});
  AddBox(lift, {1, 1});
  Rigidbody2D* rb = AddBody(lift, RigidbodyType2D::Kinematic);
  EXPECT_TRUE(rb->isKinematic());
  rb->SetVelocity({0, 3});
  rb->SetAngularVelocity(90);
  Frames(30);
  // 30 frames are half a second: 3 * 0.5 = 1.5 up and 90 * 0.5 = 45 degrees.
  EXPECT_NEAR(lift->transform().position().y, 1.5f, 1e-3f);
  EXPECT_NEAR(lift->transform().rotation(), 45, 0.01f);

  // Both speeds are cleared so that the next frame's movement comes from MovePosition alone.
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  rb->MovePosition({1, 2});
  Frame();
  EXPECT_NEAR(lift->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(lift->transform().position().y, 2, 1e-3f);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0)) << "MovePosition leaves the velocity as it was";
  // A second frame shows that the move is used up by one step and does not carry on past the
  // target.
  Frame();
  EXPECT_NEAR(lift->transform().position().x, 1, 1e-3f);
}

TEST_F(BodyTest, MassForcesAndFrozenRotation) {
  Physics2D::SetGravity({0, 0});
  GameObject* puck = Make("puck", {0, 0});
  AddBox(puck, {2, 2});  // area 4: Box2D alone would give mass 4
  Rigidbody2D* rb = AddBody(puck, RigidbodyType2D::Dynamic);
  // The body's own mass of 1 replaces the one Box2D would work out from the area.
  EXPECT_NEAR(rb->body()->GetMass(), 1.0f, 1e-5f);
  rb->SetMass(2);
  rb->AddForceImpulse({4, 0});
  // Impulse 4 over mass 2 gives 2 at once, with no frame in between.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);

  rb->AddTorque(5, ForceMode2D::Impulse);
  // Shows that this torque does turn a free body, so the zero after freezing is the freeze at
  // work.
  EXPECT_GT(std::fabs(rb->angularVelocity()), 1.0f);
  rb->SetAngularVelocity(0);
  rb->SetFreezeRotation(true);
  EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-5f) << "freezing keeps the mass";
  rb->AddTorque(5, ForceMode2D::Impulse);
  Frames(5);
  EXPECT_EQ(rb->angularVelocity(), 0.0f);
  EXPECT_EQ(puck->transform().rotation(), 0.0f);

  // Adding a second collider keeps the fixed mass too.
  puck->AddComponent<CircleCollider2D>()->SetRadius(3);
  // A circle of radius 3 has an area of about 28, so a mass worked out again from the shapes would
  // be far from 2.
  EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-5f);
}

TEST_F(BodyTest, BodyAddedOrRemovedLaterTakesTheColliders) {
  GameObject* thing = Make("thing", {0, 0});
  BoxCollider2D* box = AddBox(thing, {1, 1});
  GameObject* part = Make("part", {0, 0}, thing);
  BoxCollider2D* partBox = AddBox(part, {0.5f, 0.5f});
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  // The colliders were there first, so adding the body has to gather them, both on its own object
  // and on the child.
  Rigidbody2D* rb = AddBody(thing, RigidbodyType2D::Dynamic);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(partBox->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliderCount(), 2);
  Frames(30);
  EXPECT_LT(part->transform().position().y, -1.0f) << "the child falls with its parent's body";

  GameObject::Destroy(rb);
  Frame();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  float y = thing->transform().position().y;
  Frames(10);
  EXPECT_EQ(thing->transform().position().y, y) << "static again";
  // x = 0.4 lies inside the 1 wide box, which reaches 0.5, but outside the child's, which reaches
  // 0.25, so only box can be the answer.
  EXPECT_EQ(Physics2D::OverlapPoint({0.4f, y}), box) << "and still in the world";
}

TEST_F(BodyTest, ReparentedColliderMovesToTheNewBody) {
  GameObject* carrier = Make("carrier", {0, 0});
  Rigidbody2D* rb = AddBody(carrier, RigidbodyType2D::Kinematic);
  GameObject* loose = Make("loose", {5, 0});
  BoxCollider2D* box = AddBox(loose, {1, 1});
  loose->transform().SetParent(&carrier->transform());
  Frame();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  rb->SetVelocity({0, 6});
  Frames(10);
  // 10 frames at speed 6 raise the collider by 1. x is still 5, so reparenting kept its world
  // position and the new body carries it at that offset.
  EXPECT_NEAR(box->bounds().Center().y, 1.0f, 1e-3f);
  EXPECT_NEAR(box->bounds().Center().x, 5.0f, 1e-3f);
}

// Each step looks only at what moved: whichever Transform moved a shape (its own, its body's,
// or a static collider's), or a pending MovePosition, the shape is where it was moved to after
// the next step, and not where it was.
struct MoveCase {
  // Also used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores, as gtest requires.
  const char* name;
  // Moves the shape from (0, 0) to (1.5, 0) by one route.
  std::function<void(GameObject& body, GameObject& child, Rigidbody2D& rb, GameObject& wall)> move;
  bool wall;  // the static collider is the one moved
};

class ShapeMoveTest : public PhysicsFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ShapeMoveTest, StepPutsTheShapeWhereItWasMoved) {
  GameObject* carrier = Make("carrier", {0, 0});
  Rigidbody2D* rb = AddBody(carrier, RigidbodyType2D::Kinematic);
  GameObject* child = Make("child", {0, 0}, carrier);
  BoxCollider2D* box = AddBox(child, {1, 1}, true);
  // Parked ten units away, clear of both probe points. When the wall is the shape under test the
  // two change places, so only one shape can answer at the origin.
  GameObject* wall = Make("wall", {0, 10});
  BoxCollider2D* wallBox = AddBox(wall, {1, 1});
  if (GetParam().wall) {
    carrier->transform().SetPosition({0, -10});
    wall->transform().SetPosition({0, 0});
  }
  Frames(3);  // everything at rest and synced
  BoxCollider2D* moved = GetParam().wall ? wallBox : box;
  // The same query must find the shape before the move, or finding nothing there later would prove
  // nothing.
  ASSERT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers), moved);
  GetParam().move(*carrier, *child, *rb, *wall);
  Frame();
  // A box 1 wide centred on 1.5 spans 1 to 2, so it cannot cover both probe points, and a shape
  // left behind shows up in the next check.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}, Physics2D::AllLayers), moved);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers), nullptr);
  Frames(2);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}, Physics2D::AllLayers), moved) << "and it stays there";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ShapeMoveTest,
    ::testing::Values(MoveCase{"ChildMovedOnItsBody",
                               [](GameObject&, GameObject& child, Rigidbody2D&, GameObject&) {
                                 child.transform().SetLocalPosition({1.5f, 0});
                               },
                               false},
                      MoveCase{"BodyTeleported",
                               [](GameObject& body, GameObject&, Rigidbody2D&, GameObject&) {
                                 body.transform().SetPosition({1.5f, 0});
                               },
                               false},
                      MoveCase{"BodyMovedThroughTheStep",
                               [](GameObject&, GameObject&, Rigidbody2D& rb, GameObject&) {
                                 // The one route that writes no Transform: the step itself has to
                                 // carry the shape over.
                                 rb.MovePosition({1.5f, 0});
                               },
                               false},
                      MoveCase{"StaticColliderMoved",
                               [](GameObject&, GameObject&, Rigidbody2D&, GameObject& wall) {
                                 wall.transform().SetPosition({1.5f, 0});
                               },
                               true}),
    [](const ::testing::TestParamInfo<MoveCase>& p) { return std::string(p.param.name); });

TEST_F(BodyTest, NotSimulatedBodyLeavesContactsAndQueries) {
  Messages& seen = Journal();
  GameObject* zone = Make("zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  Listen(zone, seen);
  GameObject* ghost = Make("ghost", {0, 0});
  AddBox(ghost, {0.5f, 0.5f});
  Rigidbody2D* rb = AddBody(ghost, RigidbodyType2D::Dynamic, 0);
  Frame();
  ASSERT_EQ(seen.lines, std::vector<std::string>{"enter:ghost"});
  rb->SetSimulated(false);
  Frame();
  EXPECT_EQ(seen.lines.back(), "exit:ghost");
  // The ghost's box covers the origin as well, so getting the zone's collider shows that the ghost
  // has left the queries.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers), zone->GetComponent<BoxCollider2D>());
  rb->SetSimulated(true);
  Frame();
  // Nothing has moved, so the overlap is found afresh and reported as a new entry.
  EXPECT_EQ(seen.lines.back(), "enter:ghost");
}

TEST_F(BodyTest, BadValuesAreRefused) {
  GameObject* crate = Make("crate", {0, 0});
  BoxCollider2D* box = AddBox(crate, {1, 1});
  Rigidbody2D* rb = AddBody(crate, RigidbodyType2D::Dynamic, 0);
  // A good value first, so that the refused NAN can be seen to leave it in place.
  rb->SetVelocity({1, 0});
  rb->SetVelocity({NAN, 0});
  rb->SetMass(-1);
  rb->SetMass(INFINITY);
  rb->SetDrag(-3);
  rb->AddForce({INFINITY, 0});
  rb->MovePosition({NAN, NAN});
  box->SetSize({NAN, 1});
  box->SetSize({0, 0});  // degenerate: no fixture rather than a Box2D abort
  EXPECT_EQ(rb->velocity(), Vec2(1, 0));
  // Still 1 after both refused masses, even though the box has no fixture at this point.
  EXPECT_NEAR(rb->body()->GetMass(), 1.0f, 1e-6f);
  EXPECT_TRUE(box->shape().fixtures().empty());
  Frames(3);
  // Three frames at speed 1 give 0.05: the body keeps moving without a fixture, and the infinite
  // force and NAN target had no effect.
  EXPECT_NEAR(crate->transform().position().x, 0.05f, 1e-4f);
  box->SetSize({1, 1});
  EXPECT_EQ(box->shape().fixtures().size(), 1u);
  // A negative or NAN time step is ignored, so x neither runs backwards nor turns into NAN.
  PhysicsWorld::Instance().Step(-1);
  PhysicsWorld::Instance().Step(NAN);
  EXPECT_NEAR(crate->transform().position().x, 0.05f, 1e-4f);
}

}  // namespace
}  // namespace engine::physics::testing
