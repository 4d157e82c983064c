#include <functional>
#include <optional>
#include <ostream>

#include "PhysicsFixture.h"

namespace engine::physics::testing {
namespace {

struct PassCase {
  const char* name;
  RigidbodyType2D moverType;
  bool moverTrigger;
  std::optional<RigidbodyType2D> targetType;  // none: a collider without a body
  bool targetTrigger;
  bool reports;
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerPassTest : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

// A small box flies through a 1x1 box at 6 units/s; both sides see enter, stays, exit, once.
TEST_P(TriggerPassTest, MoverFlyingThroughTarget) {
  const PassCase& c = GetParam();
  Messages& moverSeen = Journal();
  Messages& targetSeen = Journal();
  GameObject* target = Make("target", {0, 0});
  AddBox(target, {1, 1}, c.targetTrigger);
  if (c.targetType) AddBody(target, *c.targetType, 0);
  Listen(target, targetSeen);
  GameObject* mover = Make("mover", {-3, 0});
  AddBox(mover, {0.5f, 0.5f}, c.moverTrigger);
  Rigidbody2D* rb = AddBody(mover, c.moverType, 0);
  rb->SetVelocity({6, 0});
  Listen(mover, moverSeen);

  std::optional<float> enteredAt;
  for (int i = 0; i < 90; ++i) {
    Frame();
    if (!enteredAt && !moverSeen.lines.empty()) enteredAt = mover->transform().position().x;
  }

  EXPECT_NEAR(mover->transform().position().x, 6.0f, 0.05f) << "the transform follows the body";
  if (!c.reports) {
    EXPECT_TRUE(moverSeen.lines.empty());
    EXPECT_TRUE(targetSeen.lines.empty());
    return;
  }
  std::vector<std::string> expectMover{"enter:target", "stay:target", "exit:target"};
  std::vector<std::string> expectTarget{"enter:mover", "stay:mover", "exit:mover"};
  EXPECT_EQ(moverSeen.Collapsed(), expectMover);
  EXPECT_EQ(targetSeen.Collapsed(), expectTarget);
  EXPECT_GE(moverSeen.Count("stay:target"), 10);  // 1.5 units of overlap at 0.1 per step
  ASSERT_TRUE(enteredAt.has_value());
  EXPECT_GT(*enteredAt, -0.85f);  // edges meet at x = -0.75
  EXPECT_LT(*enteredAt, -0.6f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPassTest,
    ::testing::Values(PassCase{"DynamicThroughStaticTrigger", RigidbodyType2D::Dynamic, false, std::nullopt,
                               true, true},
                      PassCase{"KinematicTriggerThroughStatic", RigidbodyType2D::Kinematic, true,
                               std::nullopt, false, true},
                      PassCase{"KinematicTriggerThroughStaticBody", RigidbodyType2D::Kinematic, true,
                               RigidbodyType2D::Static, false, true},
                      PassCase{"KinematicTriggerThroughKinematic", RigidbodyType2D::Kinematic, true,
                               RigidbodyType2D::Kinematic, false, true},
                      PassCase{"KinematicThroughKinematicTrigger", RigidbodyType2D::Kinematic, false,
                               RigidbodyType2D::Kinematic, true, true},
                      PassCase{"KinematicTriggerThroughStaticTrigger", RigidbodyType2D::Kinematic, true,
                               std::nullopt, true, true},
                      PassCase{"DynamicTriggerThroughKinematic", RigidbodyType2D::Dynamic, true,
                               RigidbodyType2D::Kinematic, false, true},
                      // Solid kinematic against solid static: neither Box2D nor the engine reports anything.
                      PassCase{"KinematicSolidPastStaticSolid", RigidbodyType2D::Kinematic, false,
                               std::nullopt, false, false}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.name); });

using TriggerEventsTest = PhysicsFixture;

TEST_F(TriggerEventsTest, DynamicBodyLandsOnGroundWithCollisionDetails) {
  Messages& ballSeen = Journal();
  Messages& groundSeen = Journal();
  GameObject* ground = Make("ground", {0, 0});
  AddBox(ground, {10, 1});
  Listen(ground, groundSeen);
  GameObject* ball = Make("ball", {0, 2});
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  AddBody(ball, RigidbodyType2D::Dynamic);
  Probe* probe = Listen(ball, ballSeen);

  Frames(120);
  ASSERT_EQ(ballSeen.lines, std::vector<std::string>{"hit:ground"});
  EXPECT_EQ(groundSeen.lines, std::vector<std::string>{"hit:ball"});
  EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.03f) << "resting on the ground's top at 0.5";
  const Collision2D& c = probe->lastCollision;
  EXPECT_EQ(&c.gameObject(), ground);
  EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
  EXPECT_NE(c.otherRigidbody, nullptr);
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "normal points from the ground to the ball";
  EXPECT_LT(c.relativeVelocity.y, -1.0f) << "the ball was falling onto the ground";

  ball->transform().SetPosition({0, 5});  // lifted by code: the body follows, the contact ends
  Frame();
  EXPECT_EQ(ballSeen.lines.back(), "unhit:ground");
  EXPECT_EQ(groundSeen.lines.back(), "unhit:ball");
}

TEST_F(TriggerEventsTest, ChildColliderRidesParentBodyAndReportsToBoth) {
  Messages& parentSeen = Journal();
  Messages& childSeen = Journal();
  GameObject* hero = Make("hero", {-4, 0});
  Rigidbody2D* rb = AddBody(hero, RigidbodyType2D::Kinematic, 0);
  Listen(hero, parentSeen);
  GameObject* hand = Make("hand", {0, 0}, hero);
  hand->transform().SetLocalPosition({0, 2});
  hand->transform().SetLocalScale({2, 2});
  AddBox(hand, {0.5f, 0.5f}, true);
  Listen(hand, childSeen);
  GameObject* pickup = Make("pickup", {0, 2});
  AddBox(pickup, {0.2f, 0.2f});

  auto* box = hand->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliderCount(), 1);
  runtime::Rect b = box->bounds();
  EXPECT_NEAR(b.w, 1.0f, 1e-4f) << "the child's scale applies";
  EXPECT_NEAR(b.Center().x, -4.0f, 1e-4f);
  EXPECT_NEAR(b.Center().y, 2.0f, 1e-4f);

  rb->SetVelocity({6, 0});
  Frames(80);
  std::vector<std::string> expect{"enter:pickup", "stay:pickup", "exit:pickup"};
  EXPECT_EQ(childSeen.Collapsed(), expect);
  EXPECT_EQ(parentSeen.Collapsed(), expect);
  EXPECT_NEAR(hand->transform().position().x, 4.0f, 0.05f);
}

// A kinematic trigger at rest (a pickup on the road) is not re-queried every step; what changes
// around it must still reach it.
struct RestingCase {
  const char* name;
  std::optional<RigidbodyType2D> groundType;  // none: a collider without a body
  std::function<void(GameObject&ground)> leave, come_back;
  friend void PrintTo(const RestingCase& c, std::ostream* os) { *os << c.name; }
};

class RestingTriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<RestingCase> {};

TEST_P(RestingTriggerTest, SeesWhatAppearsAndVanishesAroundIt) {
  const RestingCase& c = GetParam();
  Messages& seen = Journal();
  GameObject* pickup = Make("pickup", {0, 0});
  AddBox(pickup, {0.5f, 0.5f}, true);
  AddBody(pickup, RigidbodyType2D::Kinematic, 0);
  Listen(pickup, seen);
  GameObject* ground = Make("ground", {0, 0});
  AddBox(ground, {4, 1});
  if (c.groundType) AddBody(ground, *c.groundType, 0);
  Frames(30);
  EXPECT_EQ(seen.Count("enter:ground"), 1);
  EXPECT_GE(seen.Count("stay:ground"), 25) << "a resting overlap keeps touching";
  EXPECT_EQ(seen.Count("exit:ground"), 0);

  c.leave(*ground);
  Frames(5);
  EXPECT_EQ(seen.Count("exit:ground"), 1);
  c.come_back(*ground);
  Frames(5);
  EXPECT_EQ(seen.Count("enter:ground"), 2);
  std::size_t before = seen.lines.size();
  Frames(10);
  EXPECT_EQ(seen.Count("exit:ground"), 1);
  EXPECT_GT(seen.lines.size(), before) << "stays go on after it came back";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingTriggerTest,
    ::testing::Values(RestingCase{"ColliderSwitchedOff", std::nullopt,
                                  [](GameObject& g) { g.SetActive(false); },
                                  [](GameObject& g) { g.SetActive(true); }},
                      RestingCase{"StaticBodySimulatedOff", RigidbodyType2D::Static,
                                  [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetSimulated(false); },
                                  [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetSimulated(true); }},
                      RestingCase{"MovedToAnIgnoredLayer", std::nullopt,
                                  [](GameObject& g) {
                                    Physics2D::IgnoreLayerCollision(0, 9);
                                    g.SetLayer(9);
                                  },
                                  [](GameObject& g) { g.SetLayer(0); }},
                      RestingCase{"LayerMatrixChanged", std::nullopt,
                                  [](GameObject&) { Physics2D::IgnoreLayerCollision(0, 0); },
                                  [](GameObject&) { Physics2D::IgnoreLayerCollision(0, 0, false); }},
                      RestingCase{"ResizedAway", std::nullopt,
                                  [](GameObject& g) {
                                    g.GetComponent<BoxCollider2D>()->SetOffset({10, 0});
                                  },
                                  [](GameObject& g) {
                                    g.GetComponent<BoxCollider2D>()->SetOffset({0, 0});
                                  }}),
    [](const ::testing::TestParamInfo<RestingCase>& p) { return std::string(p.param.name); });

// Two kinematic triggers at rest side by side; one is moved onto the other by code.
TEST_F(TriggerEventsTest, TeleportedKinematicMeetsOneAtRest) {
  Messages& restingSeen = Journal();
  Messages& movedSeen = Journal();
  GameObject* resting = Make("resting", {0, 0});
  AddBox(resting, {0.5f, 0.5f}, true);
  AddBody(resting, RigidbodyType2D::Kinematic, 0);
  Listen(resting, restingSeen);
  GameObject* moved = Make("moved", {5, 0});
  AddBox(moved, {0.5f, 0.5f}, true);
  AddBody(moved, RigidbodyType2D::Kinematic, 0);
  Listen(moved, movedSeen);
  Frames(10);
  EXPECT_TRUE(restingSeen.lines.empty());
  moved->transform().SetPosition({0.2f, 0});
  Frames(5);
  EXPECT_EQ(restingSeen.Count("enter:moved"), 1);
  EXPECT_EQ(movedSeen.Count("enter:resting"), 1);
  Frames(10);
  EXPECT_EQ(restingSeen.Count("exit:moved"), 0) << "both at rest again, still overlapping";
  moved->transform().SetPosition({5, 0});
  Frames(2);
  EXPECT_EQ(restingSeen.Count("exit:moved"), 1);
  EXPECT_EQ(movedSeen.Count("exit:resting"), 1);
}

// Hears enter and exit only: its class does not handle stay.
class EnterExitProbe : public runtime::Component {
 public:
  explicit EnterExitProbe(Messages* m) : messages(m) {}
  Messages* messages;
  void OnTriggerEnter2D(Collider2D& other) override {
    messages->lines.push_back("enter:" + other.gameObject().name());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    messages->lines.push_back("exit:" + other.gameObject().name());
  }
};

// Stays go to the sides that can hear them: the collider's object or its body's object, checked
// every step, so a listener added during a contact hears the rest of it.
TEST_F(TriggerEventsTest, StaysReachWhicheverSideHandlesThem) {
  Messages& shotSeen = Journal();
  Messages& crateSeen = Journal();
  Messages& rigSeen = Journal();
  GameObject* shot = Make("shot", {-3, 0});
  AddBox(shot, {0.2f, 0.2f}, true);
  AddBody(shot, RigidbodyType2D::Kinematic, 0)->SetVelocity({6, 0});
  shot->AddComponent<EnterExitProbe>(&shotSeen);
  // The crate's collider sits on a child; only the body's object listens.
  GameObject* rig = Make("rig", {0, 0});
  AddBody(rig, RigidbodyType2D::Kinematic, 0);
  Listen(rig, rigSeen);
  GameObject* crate = Make("crate", {0, 0}, rig);
  AddBox(crate, {2, 2}, true);

  for (int i = 0; i < 40 && shotSeen.lines.empty(); ++i) Frame();
  ASSERT_EQ(shotSeen.lines, std::vector<std::string>{"enter:crate"});
  Frames(5);
  EXPECT_EQ(rigSeen.Collapsed(), (std::vector<std::string>{"enter:shot", "stay:shot"}));
  EXPECT_GE(rigSeen.Count("stay:shot"), 4);
  // A listener added in the middle of the contact hears its stays from the next step on.
  Listen(crate, crateSeen);
  Frames(3);
  EXPECT_GE(crateSeen.Count("stay:shot"), 2);
  Frames(40);  // the shot leaves
  EXPECT_EQ(shotSeen.lines, (std::vector<std::string>{"enter:crate", "exit:crate"}));
  EXPECT_EQ(rigSeen.lines.back(), "exit:shot");
  EXPECT_EQ(crateSeen.lines.back(), "exit:shot");
}

// Neither side listens for stays, but a third object elsewhere does: the pair still reports its
// enter and exit, and the listener elsewhere hears its own pair's stays.
TEST_F(TriggerEventsTest, PairsWithoutStayListenersStillEnterAndExit) {
  Messages& aSeen = Journal();
  Messages& bSeen = Journal();
  Messages& farSeen = Journal();
  GameObject* a = Make("a", {-3, 0});
  AddBox(a, {0.5f, 0.5f}, true);
  AddBody(a, RigidbodyType2D::Kinematic, 0)->SetVelocity({6, 0});
  a->AddComponent<EnterExitProbe>(&aSeen);
  GameObject* b = Make("b", {0, 0});
  AddBox(b, {1, 1}, true);
  b->AddComponent<EnterExitProbe>(&bSeen);
  GameObject* far = Make("far", {20, 0});
  AddBox(far, {1, 1}, true);
  Listen(far, farSeen);
  GameObject* farMate = Make("farMate", {20.2f, 0});
  AddBox(farMate, {1, 1}, true);
  AddBody(farMate, RigidbodyType2D::Kinematic, 0);

  Frames(90);
  EXPECT_EQ(aSeen.lines, (std::vector<std::string>{"enter:b", "exit:b"}));
  EXPECT_EQ(bSeen.lines, (std::vector<std::string>{"enter:a", "exit:a"}));
  EXPECT_EQ(farSeen.Collapsed(), (std::vector<std::string>{"enter:farMate", "stay:farMate"}));
  EXPECT_GE(farSeen.Count("stay:farMate"), 80);
}

// Whether a side hears stays is asked again once components are added: a pair nobody listened to
// goes on to report stays once a listener joins one side in the middle of the contact.
TEST_F(TriggerEventsTest, PairNobodyHeardReportsStaysOnceAListenerJoins) {
  Messages& aSeen = Journal();
  Messages& bSeen = Journal();
  Messages& farSeen = Journal();
  GameObject* a = Make("a", {-2, 0});
  AddBox(a, {0.5f, 0.5f}, true);
  AddBody(a, RigidbodyType2D::Kinematic, 0)->SetVelocity({3, 0});
  a->AddComponent<EnterExitProbe>(&aSeen);
  GameObject* b = Make("b", {0, 0});
  AddBox(b, {1, 1}, true);
  // Stays are wanted somewhere all along, so the pair's sides are asked from its first step.
  GameObject* far = Make("far", {20, 0});
  AddBox(far, {1, 1}, true);
  Listen(far, farSeen);
  for (int i = 0; i < 60 && aSeen.lines.empty(); ++i) Frame();
  ASSERT_EQ(aSeen.lines, std::vector<std::string>{"enter:b"});
  Frames(3);
  Listen(b, bSeen);
  Frames(3);
  EXPECT_EQ(bSeen.Count("stay:a"), 3);
  Frames(60);  // a leaves
  EXPECT_EQ(aSeen.lines, (std::vector<std::string>{"enter:b", "exit:b"}));
  EXPECT_EQ(bSeen.lines.back(), "exit:a");
}

// The same when the listener joins the object of the body a child collider rides, the other
// place a side's stays go.
TEST_F(TriggerEventsTest, PairNobodyHeardReportsStaysOnceTheBodysObjectListens) {
  Messages& shotSeen = Journal();
  Messages& rigSeen = Journal();
  Messages& farSeen = Journal();
  GameObject* shot = Make("shot", {-2, 0});
  AddBox(shot, {0.2f, 0.2f}, true);
  AddBody(shot, RigidbodyType2D::Kinematic, 0)->SetVelocity({3, 0});
  shot->AddComponent<EnterExitProbe>(&shotSeen);
  GameObject* rig = Make("rig", {0, 0});
  AddBody(rig, RigidbodyType2D::Kinematic, 0);
  GameObject* crate = Make("crate", {0, 0}, rig);
  AddBox(crate, {1, 1}, true);
  GameObject* far = Make("far", {20, 0});
  AddBox(far, {1, 1}, true);
  Listen(far, farSeen);
  for (int i = 0; i < 60 && shotSeen.lines.empty(); ++i) Frame();
  ASSERT_EQ(shotSeen.lines, std::vector<std::string>{"enter:crate"});
  Frames(3);
  Listen(rig, rigSeen);
  Frames(3);
  EXPECT_EQ(rigSeen.Count("stay:shot"), 3);
  Frames(60);  // the shot leaves
  EXPECT_EQ(shotSeen.lines, (std::vector<std::string>{"enter:crate", "exit:crate"}));
  EXPECT_EQ(rigSeen.lines.back(), "exit:shot");
}

}  // namespace
}  // namespace engine::physics::testing
