#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

// The world on its own, with shapes whose owners are plain names.
struct Recorder final : PhysicsWorld::Listener {
  std::vector<std::string> lines;
  bool refuseEnters = false;
  void BeforeStep(float) override {}
  void AfterStep() override {}
  bool Deliver(const ContactEvent& e) override {
    if (refuseEnters && e.type == ContactEventType::TriggerEnter) return false;
    const char* kind = e.type == ContactEventType::TriggerEnter  ? "enter"
                       : e.type == ContactEventType::TriggerStay ? "stay"
                       : e.type == ContactEventType::TriggerExit ? "exit"
                                                                 : "other";
    std::string sides =
        (e.sides & ContactEvent::kSideA ? "A" : "") + std::string(e.sides & ContactEvent::kSideB ? "B" : "");
    lines.push_back(std::string(kind) + " " + static_cast<const char*>(e.a->owner()) + "-" +
                    static_cast<const char*>(e.b->owner()) + " " + sides);
    return true;
  }
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetListener(&recorder);
    b2BodyDef def;
    def.type = b2_kinematicBody;
    hitBody = world.CreateBody(def);
    def.type = b2_staticBody;
    def.position.Set(0.2f, 0);
    groundBody = world.CreateBody(def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    const b2Shape* shapes[] = {&box};
    hit.SetTrigger(true);
    hit.Attach(world, *hitBody, shapes);
    ground.Attach(world, *groundBody, shapes);
  }

  PhysicsWorld world;  // declared first: shapes must go before their world
  Recorder recorder;
  PhysicsShape hit{const_cast<char*>("hit")};
  PhysicsShape ground{const_cast<char*>("ground")};
  b2Body* hitBody = nullptr;
  b2Body* groundBody = nullptr;
};

TEST_F(PhysicsWorldTest, KinematicTriggerOverStaticReportsEnterThenStays) {
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"enter hit-ground AB", "stay hit-ground AB"}));
  EXPECT_TRUE(world.IsTouching(hit, ground));
}

TEST_F(PhysicsWorldTest, DetachQueuesExitForTheNextDeliveryAndReleaseDeliversAtOnce) {
  world.Step(1.0f / 60);
  recorder.lines.clear();
  hit.Detach();
  EXPECT_TRUE(recorder.lines.empty()) << "exits wait for the next step";
  EXPECT_EQ(world.queuedEventCount(), 1u);
  ground.Release();  // the other owner goes away first: its side is told nothing, hit's side is
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"exit hit-ground A"});
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines.size(), 1u);
  EXPECT_EQ(world.pairCount(), 0u);
}

TEST_F(PhysicsWorldTest, RefusedEnterNeverReportsExit) {
  recorder.refuseEnters = true;
  world.Step(1.0f / 60);
  recorder.refuseEnters = false;
  world.Step(1.0f / 60);
  EXPECT_TRUE(recorder.lines.empty()) << "no stay without an enter";
  hit.Detach();
  world.Step(1.0f / 60);
  EXPECT_TRUE(recorder.lines.empty()) << "no exit without an enter";
}

// A moving kinematic trigger must see what changed around it since it last looked, however the
// change came: the pass files non-dynamic shapes in its own grid, which must follow every one.
struct ChangeCase {
  const char* name;
  // Turns "target" (a static box far to the right, at x = 30) into one the mover overlaps.
  std::function<void(PhysicsWorld&, b2Body& target, PhysicsShape& shape)> change;
};

class KinematicPassChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(KinematicPassChangeTest, MoverSeesTheShapeOnlyOnceItIsThere) {
  PhysicsWorld world;
  Recorder recorder;
  world.SetListener(&recorder);
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* moverBody = world.CreateBody(def);
  moverBody->SetLinearVelocity(b2Vec2(0, 0.6f));  // moves every step, so it looks every step
  def.type = b2_staticBody;
  def.position.Set(30, 0);
  b2Body* targetBody = world.CreateBody(def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  const b2Shape* shapes[] = {&box};
  PhysicsShape mover{const_cast<char*>("mover")};
  PhysicsShape target{const_cast<char*>("target")};
  mover.SetTrigger(true);
  mover.Attach(world, *moverBody, shapes);
  target.Attach(world, *targetBody, shapes);
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
  EXPECT_TRUE(recorder.lines.empty());
  GetParam().change(world, *targetBody, target);
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"enter mover-target AB"});
  target.Detach();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KinematicPassChangeTest,
    ::testing::Values(ChangeCase{"StaticTeleported",
                                 [](PhysicsWorld&, b2Body& body, PhysicsShape&) {
                                   body.SetTransform(b2Vec2(0.3f, 0.2f), 0);
                                 }},
                      ChangeCase{"StaticGrownWhereItIs",
                                 [](PhysicsWorld& world, b2Body& body, PhysicsShape& shape) {
                                   b2PolygonShape wide;
                                   wide.SetAsBox(30.0f, 0.5f);
                                   const b2Shape* shapes[] = {&wide};
                                   shape.Attach(world, body, shapes);
                                 }},
                      ChangeCase{"MovedWhileDisabledThenEnabled",
                                 [](PhysicsWorld& world, b2Body& body, PhysicsShape&) {
                                   body.SetEnabled(false);
                                   world.Step(1.0f / 60);
                                   body.SetTransform(b2Vec2(0.2f, 0.3f), 0);
                                   world.Step(1.0f / 60);
                                   body.SetEnabled(true);
                                 }},
                      ChangeCase{"DynamicBodyMadeStatic",
                                 [](PhysicsWorld& world, b2Body& body, PhysicsShape&) {
                                   body.SetType(b2_dynamicBody);
                                   body.SetGravityScale(0);
                                   world.Step(1.0f / 60);
                                   body.SetTransform(b2Vec2(0.1f, 0.4f), 0);
                                   body.SetType(b2_staticBody);
                                 }},
                      ChangeCase{"TurnedOverTheMover",
                                 [](PhysicsWorld& world, b2Body& body, PhysicsShape& shape) {
                                   // Its box hangs 15 units off a pivot 15 units short of it; half a
                                   // turn in place swings the box over the mover.
                                   b2PolygonShape arm;
                                   arm.SetAsBox(0.5f, 0.5f, b2Vec2(15.0f, 0), 0);
                                   const b2Shape* shapes[] = {&arm};
                                   body.SetTransform(b2Vec2(15.0f, 0), 0);
                                   shape.Attach(world, body, shapes);
                                   world.Step(1.0f / 60);
                                   body.SetTransform(b2Vec2(15.0f, 0), b2_pi);
                                 }}),
    [](const ::testing::TestParamInfo<ChangeCase>& p) { return std::string(p.param.name); });

// A kinematic trigger at rest keeps its pairs without querying, as long as the other side is
// still switched on and not dynamic; either side switched off, retyped or moved directly on
// Box2D between steps ends the pair, and a mover switched back on looks again.
struct RestingChange {
  const char* name;
  std::function<void(b2Body& mover, b2Body& target)> change;
  std::function<void(b2Body& mover, b2Body& target)> restore;  // empty: the pair stays over
};

class RestingPairChangeTest : public ::testing::TestWithParam<RestingChange> {};

TEST_P(RestingPairChangeTest, EndsThePairAndMeetsAgainWhenBack) {
  PhysicsWorld world;
  Recorder recorder;
  world.SetListener(&recorder);
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* moverBody = world.CreateBody(def);
  def.type = b2_staticBody;
  def.position.Set(0.3f, 0);
  b2Body* targetBody = world.CreateBody(def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  const b2Shape* shapes[] = {&box};
  PhysicsShape mover{const_cast<char*>("mover")}, target{const_cast<char*>("target")};
  mover.SetTrigger(true);
  mover.Attach(world, *moverBody, shapes);
  target.Attach(world, *targetBody, shapes);
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);  // at rest: the mover stops querying
  GetParam().change(*moverBody, *targetBody);
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
  std::vector<std::string> expected{"enter mover-target AB", "exit mover-target AB"};
  if (GetParam().restore) {
    GetParam().restore(*moverBody, *targetBody);
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    expected.push_back("enter mover-target AB");
  }
  std::vector<std::string> seen;
  for (const std::string& line : recorder.lines)
    if (line.rfind("stay ", 0) != 0) seen.push_back(line);
  EXPECT_EQ(seen, expected);
  mover.Detach();
  target.Detach();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingPairChangeTest,
    ::testing::Values(
        RestingChange{
            "TargetSwitchedOff", [](b2Body&, b2Body& targetBody) { targetBody.SetEnabled(false); }, {}},
        RestingChange{"TargetMadeDynamicAndMovedAway",
                      [](b2Body&, b2Body& targetBody) {
                        targetBody.SetType(b2_dynamicBody);
                        targetBody.SetGravityScale(0);
                        targetBody.SetTransform(b2Vec2(20, 0), 0);
                      },
                      {}},
        RestingChange{"MoverSwitchedOff", [](b2Body& moverBody, b2Body&) { moverBody.SetEnabled(false); },
                      [](b2Body& moverBody, b2Body&) { moverBody.SetEnabled(true); }},
        RestingChange{"MoverMadeStatic", [](b2Body& moverBody, b2Body&) { moverBody.SetType(b2_staticBody); },
                      [](b2Body& moverBody, b2Body&) { moverBody.SetType(b2_kinematicBody); }}),
    [](const ::testing::TestParamInfo<RestingChange>& p) { return std::string(p.param.name); });

// Movers running along a row of shapes make and end pairs every few steps, their slots reused
// over and over: every pair reports enter, then exit, exactly once, and none is lost.
TEST(KinematicPassTest, PairsChurningThroughReusedSlotsEachEnterAndExitOnce) {
  PhysicsWorld world;
  Recorder recorder;
  world.SetListener(&recorder);
  b2PolygonShape box;
  box.SetAsBox(0.4f, 0.4f);
  const b2Shape* shapes[] = {&box};
  constexpr int kTargets = 30, kMovers = 4;
  std::vector<std::string> names;
  for (int i = 0; i < kMovers; ++i) names.push_back("m" + std::to_string(i));
  for (int i = 0; i < kTargets; ++i) names.push_back("t" + std::to_string(i));
  std::vector<std::unique_ptr<PhysicsShape>> all;
  b2BodyDef def;
  for (int i = 0; i < kMovers + kTargets; ++i) {
    const bool mover = i < kMovers;
    def.type = mover ? b2_kinematicBody : b2_staticBody;
    def.position.Set(mover ? -3.0f : 2.0f * static_cast<float>(i - kMovers), mover ? 0.1f * i : 0.0f);
    b2Body* body = world.CreateBody(def);
    if (mover) body->SetLinearVelocity(b2Vec2(20.0f + 5.0f * i, 0));
    all.push_back(std::make_unique<PhysicsShape>(names[static_cast<std::size_t>(i)].data()));
    all.back()->SetTrigger(mover);
    all.back()->Attach(world, *body, shapes);
  }
  for (int i = 0; i < 240; ++i) world.Step(1.0f / 60);
  std::map<std::string, std::vector<std::string>> byPair;
  for (const std::string& line : recorder.lines) {
    const auto space = line.find(' '), dash = line.find('-'), end = line.rfind(' ');
    std::string x = line.substr(space + 1, dash - space - 1), y = line.substr(dash + 1, end - dash - 1);
    if (x > y) std::swap(x, y);
    const std::string kind = line.substr(0, space);
    if (kind != "stay" && y[0] == 't') byPair[x + "-" + y].push_back(kind);  // movers meet each other too
  }
  EXPECT_EQ(byPair.size(), static_cast<std::size_t>(kMovers * kTargets)) << "every mover met every shape";
  for (const auto& [pair, kinds] : byPair)
    EXPECT_EQ(kinds, (std::vector<std::string>{"enter", "exit"})) << pair;
  EXPECT_EQ(world.pairCount(), 0u);
  for (auto& shape : all) shape->Detach();
}

// A shape that goes away while filed must leave the grid with it: the mover goes on meeting the
// shapes that stay, and one attached later where the old one was.
TEST(KinematicPassTest, ShapeDestroyedWhileFiledLeavesNothingBehind) {
  PhysicsWorld world;
  Recorder recorder;
  world.SetListener(&recorder);
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* moverBody = world.CreateBody(def);
  moverBody->SetLinearVelocity(b2Vec2(0.6f, 0));
  def.type = b2_staticBody;
  b2Body* staticBody = world.CreateBody(def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2PolygonShape ahead;
  ahead.SetAsBox(0.5f, 0.5f, b2Vec2(3.0f, 0), 0);
  const b2Shape* here[] = {&box};
  const b2Shape* there[] = {&ahead};
  PhysicsShape mover{const_cast<char*>("mover")};
  mover.SetTrigger(true);
  mover.Attach(world, *moverBody, here);
  auto doomed = std::make_unique<PhysicsShape>(const_cast<char*>("doomed"));
  doomed->Attach(world, *staticBody, here);
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"enter mover-doomed AB"});
  doomed.reset();  // leaves silently
  PhysicsShape later{const_cast<char*>("later")};
  later.Attach(world, *staticBody, there);
  recorder.lines.clear();
  for (int i = 0; i < 240 && recorder.lines.empty(); ++i) world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"enter mover-later AB"});
  later.Detach();
}

// A shape whose body is switched off is out of the broad phase, so out of the pass: the mover
// over it reports exit and meets it again only once it is back.
TEST(KinematicPassTest, ShapeOnADisabledBodyIsNotMet) {
  PhysicsWorld world;
  Recorder recorder;
  world.SetListener(&recorder);
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* moverBody = world.CreateBody(def);
  moverBody->SetLinearVelocity(b2Vec2(0, 0.3f));
  def.type = b2_staticBody;
  b2Body* targetBody = world.CreateBody(def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  const b2Shape* shapes[] = {&box};
  PhysicsShape mover{const_cast<char*>("mover")}, target{const_cast<char*>("target")};
  mover.SetTrigger(true);
  mover.Attach(world, *moverBody, shapes);
  target.Attach(world, *targetBody, shapes);
  world.Step(1.0f / 60);
  targetBody->SetEnabled(false);
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
  targetBody->SetEnabled(true);
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"enter mover-target AB", "exit mover-target AB",
                                                      "enter mover-target AB"}));
  mover.Detach();
  target.Detach();
}

// Landing on two shapes in one step: both report, each once (new pairs found together keep the
// broad phase's order, so the pass walks it for them).
TEST(KinematicPassTest, TeleportOntoTwoShapesReportsBoth) {
  PhysicsWorld world;
  Recorder recorder;
  world.SetListener(&recorder);
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* moverBody = world.CreateBody(def);
  def.type = b2_staticBody;
  b2Body* leftBody = world.CreateBody(def);
  b2Body* rightBody = world.CreateBody(def);
  b2PolygonShape box, left, right;
  box.SetAsBox(0.5f, 0.5f);
  left.SetAsBox(0.5f, 0.5f, b2Vec2(9.6f, 0), 0);
  right.SetAsBox(0.5f, 0.5f, b2Vec2(10.4f, 0), 0);
  const b2Shape* mine[] = {&box};
  const b2Shape* l[] = {&left};
  const b2Shape* r[] = {&right};
  PhysicsShape mover{const_cast<char*>("mover")}, a{const_cast<char*>("a")}, b{const_cast<char*>("b")};
  mover.SetTrigger(true);
  mover.Attach(world, *moverBody, mine);
  a.Attach(world, *leftBody, l);
  b.Attach(world, *rightBody, r);
  world.Step(1.0f / 60);
  EXPECT_TRUE(recorder.lines.empty());
  moverBody->SetTransform(b2Vec2(10, 0), 0);
  world.Step(1.0f / 60);
  ASSERT_EQ(recorder.lines.size(), 2u);
  EXPECT_EQ(recorder.lines[0] == "enter mover-a AB" ? recorder.lines[1] : recorder.lines[0],
            "enter mover-b AB");
  EXPECT_NE(recorder.lines[0], recorder.lines[1]);
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines.size(), 4u) << "then both stay";
  mover.Detach();
  a.Detach();
  b.Detach();
}

}  // namespace
}  // namespace engine::physics
