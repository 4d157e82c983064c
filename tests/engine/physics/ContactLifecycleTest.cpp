#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"

namespace engine::physics::testing {
namespace {

using ContactLifecycleTest = PhysicsFixture;

Rigidbody2D* AddBodyOf(GameObject* obj) {
  auto* rb = obj->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  return rb;
}

TEST_F(ContactLifecycleTest, IgnoredLayersNeverReport) {
  Physics2D::IgnoreLayerCollision(6, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 6));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(6, 0));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(6) & (1 << 8), 0);

  Messages& seen = Journal();
  GameObject* obstacle = Make("obstacle", {0, 0});
  obstacle->SetLayer(8);
  AddBox(obstacle, {1, 1});
  GameObject* enemy = Make("enemy", {-3, 0});
  enemy->SetLayer(6);
  AddBox(enemy, {0.5f, 0.5f}, true);
  AddBody(enemy, RigidbodyType2D::Kinematic)->SetVelocity({6, 0});
  Listen(enemy, seen);
  Frames(90);
  EXPECT_TRUE(seen.lines.empty());

  // Let the pair through again: the next flight reports.
  Physics2D::IgnoreLayerCollision(6, 8, false);
  enemy->transform().SetPosition({-3, 0});
  Frames(90);
  EXPECT_EQ(seen.Collapsed(), (std::vector<std::string>{"enter:obstacle", "stay:obstacle", "exit:obstacle"}));
}

struct RefilterCase {
  const char* name;
  RigidbodyType2D sitterType;
  bool sitterTrigger;
  bool groundTrigger;
  friend void PrintTo(const RefilterCase& c, std::ostream* os) { *os << c.name; }
};

class LayerChangeTest : public PhysicsFixture, public ::testing::WithParamInterface<RefilterCase> {};

// An object sitting inside another changes to a layer that ignores it: exit at the next step,
// then silence; changing back reports enter again.
TEST_P(LayerChangeTest, ChangingLayerRefiltersLiveContacts) {
  const RefilterCase& c = GetParam();
  Messages& sitterSeen = Journal();
  Messages& zoneSeen = Journal();
  GameObject* zone = Make("zone", {0, 0});
  AddBox(zone, {2, 2}, c.groundTrigger);
  Listen(zone, zoneSeen);
  GameObject* sitter = Make("sitter", {0, 0});
  AddBox(sitter, {0.5f, 0.5f}, c.sitterTrigger);
  AddBody(sitter, c.sitterType, 0);
  Listen(sitter, sitterSeen);
  Frames(3);
  ASSERT_EQ(sitterSeen.Collapsed(), (std::vector<std::string>{"enter:zone", "stay:zone"}));

  Physics2D::IgnoreLayerCollision(0, LayerMask::NameToLayer("Enemy"));
  sitter->SetLayer(6);
  sitterSeen.lines.clear();
  zoneSeen.lines.clear();
  Frame();
  EXPECT_EQ(sitterSeen.lines, std::vector<std::string>{"exit:zone"});
  EXPECT_EQ(zoneSeen.lines, std::vector<std::string>{"exit:sitter"});
  Frames(10);
  EXPECT_EQ(sitterSeen.lines.size(), 1u) << "no events once the layers ignore each other";

  sitter->SetLayer(0);
  Frame();
  EXPECT_EQ(sitterSeen.lines.back(), "enter:zone");
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, LayerChangeTest,
    ::testing::Values(RefilterCase{"DynamicInStaticTrigger", RigidbodyType2D::Dynamic, false, true},
                      RefilterCase{"KinematicTriggerOnStatic", RigidbodyType2D::Kinematic, true, false}),
    [](const ::testing::TestParamInfo<RefilterCase>& p) { return std::string(p.param.name); });

// The world skips waking bodies while none sleeps; a body put to sleep between two steps, after
// the world last looked, must still wake when a trigger appears over it.
TEST_F(ContactLifecycleTest, TriggerWakesABodyPutToSleepSinceTheWorldLastLooked) {
  Messages& sleeperSeen = Journal();
  GameObject* ground = Make("ground", {0, -1});
  AddBox(ground, {20, 1});
  GameObject* sleeper = Make("sleeper", {0, -0.25f});
  AddBox(sleeper, {0.5f, 0.5f});
  Rigidbody2D* sleeperBody = AddBody(sleeper, RigidbodyType2D::Dynamic);
  Listen(sleeper, sleeperSeen);
  GameObject* elsewhere = Make("elsewhere", {40, 5});
  BoxCollider2D* elsewhereBox = AddBox(elsewhere, {1, 1}, true);
  GameObject* blast = Make("blast", {0, 0});
  BoxCollider2D* blastBox = AddBox(blast, {3, 3}, true);
  blastBox->SetEnabled(false);
  Frames(3);
  ASSERT_FALSE(sleeperBody->IsSleeping());
  sleeperSeen.lines.clear();
  elsewhereBox->SetEnabled(false);
  elsewhereBox->SetEnabled(true);  // the world looks for sleepers here and finds none
  sleeperBody->Sleep();
  blastBox->SetEnabled(true);
  EXPECT_FALSE(sleeperBody->IsSleeping()) << "woken by the trigger appearing over it";
  Frame();
  EXPECT_EQ(sleeperSeen.lines, std::vector<std::string>{"enter:blast"});
}

// Sleepers the world's look after a step could miss: one with no shapes then, or with fixtures
// made on Box2D directly. Whatever appears over them must still wake them, even once the world
// has already looked since the step (the far-off collider switched first).
struct HiddenSleeper {
  const char* name;
  std::function<b2Body*(GameObject* sleeper)> makeSleeper;  // at rest in no gravity, awake for now
  bool ownCollider;  // what appears: a collider on the sleeper itself, else a trigger over it
};

class HiddenSleeperTest : public PhysicsFixture, public ::testing::WithParamInterface<HiddenSleeper> {};

TEST_P(HiddenSleeperTest, WakesWhenAShapeAppearsOverIt) {
  const HiddenSleeper& c = GetParam();
  GameObject* far = Make("far", {40, 5});
  BoxCollider2D* farBox = AddBox(far, {1, 1}, true);
  AddBody(far, RigidbodyType2D::Kinematic);  // so switching it makes and drops no Box2D body
  // Made up front: a new Box2D body would have the world look for sleepers afresh by itself.
  GameObject* blast = Make("blast", {0, 0});
  AddBody(blast, RigidbodyType2D::Kinematic);
  BoxCollider2D* blastBox = AddBox(blast, {3, 3}, true);
  blastBox->SetEnabled(false);
  GameObject* sleeper = Make("sleeper", {0, 0});
  b2Body* body = c.makeSleeper(sleeper);
  ASSERT_NE(body, nullptr);
  Frames(60);
  ASSERT_FALSE(body->IsAwake()) << "asleep after a second at rest";
  farBox->SetEnabled(false);
  farBox->SetEnabled(true);
  if (c.ownCollider) {
    AddBox(sleeper, {0.5f, 0.5f});
  } else {
    blastBox->SetEnabled(true);
  }
  EXPECT_TRUE(body->IsAwake());
}

INSTANTIATE_TEST_SUITE_P(
    ContactLifecycle, HiddenSleeperTest,
    ::testing::Values(HiddenSleeper{"FirstColliderOnABodyWithNone",
                                    [](GameObject* obj) { return AddBodyOf(obj)->body(); }, true},
                      HiddenSleeper{"TriggerOverABodyWithItsOwnColliders",
                                    [](GameObject* obj) {
                                      obj->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
                                      return AddBodyOf(obj)->body();
                                    },
                                    false},
                      HiddenSleeper{"TriggerOverABodyWithFixturesMadeDirectly",
                                    [](GameObject* obj) {
                                      b2BodyDef def;
                                      def.type = b2_dynamicBody;
                                      def.position.Set(obj->transform().position().x,
                                                       obj->transform().position().y);
                                      def.gravityScale = 0;
                                      b2Body* body = PhysicsWorld::Instance().CreateBody(def);
                                      b2CircleShape circle;
                                      circle.m_radius = 0.25f;
                                      body->CreateFixture(&circle, 1.0f);
                                      return body;
                                    },
                                    false}),
    [](const ::testing::TestParamInfo<HiddenSleeper>& p) { return std::string(p.param.name); });

TEST_F(ContactLifecycleTest, EnablingColliderOverOverlapReportsEnterAndDisablingReportsExit) {
  Messages& blastSeen = Journal();
  Messages& enemySeen = Journal();
  Messages& sleeperSeen = Journal();
  GameObject* ground = Make("ground", {0, -1});
  AddBox(ground, {20, 1});
  GameObject* enemy = Make("enemy", {0.5f, 0});
  AddBox(enemy, {0.5f, 0.5f});
  AddBody(enemy, RigidbodyType2D::Kinematic);
  Listen(enemy, enemySeen);
  GameObject* sleeper = Make("sleeper", {-0.5f, -0.25f});
  AddBox(sleeper, {0.5f, 0.5f});
  Rigidbody2D* sleeperBody = AddBody(sleeper, RigidbodyType2D::Dynamic);
  Listen(sleeper, sleeperSeen);
  GameObject* blast = Make("blast", {0, 0});
  BoxCollider2D* blastBox = AddBox(blast, {3, 3}, true);
  blastBox->SetEnabled(false);
  Listen(blast, blastSeen);

  Frames(120);  // the dynamic box settles on the ground and falls asleep
  ASSERT_TRUE(sleeperBody->IsSleeping());
  sleeperSeen.lines.clear();

  blastBox->SetEnabled(true);
  EXPECT_TRUE(blastSeen.lines.empty()) << "nothing before the step";
  Frame();
  EXPECT_EQ(blastSeen.Count("enter:enemy"), 1);
  EXPECT_EQ(blastSeen.Count("enter:sleeper"), 1);
  EXPECT_EQ(enemySeen.lines, std::vector<std::string>{"enter:blast"});
  EXPECT_EQ(sleeperSeen.lines, std::vector<std::string>{"enter:blast"});

  Frames(5);
  blastBox->SetEnabled(false);
  Frame();
  EXPECT_EQ(blastSeen.lines.back().rfind("exit:", 0), 0u);
  EXPECT_EQ(blastSeen.Count("exit:enemy"), 1);
  EXPECT_EQ(blastSeen.Count("exit:sleeper"), 1);
  EXPECT_EQ(enemySeen.lines.back(), "exit:blast");
  EXPECT_EQ(sleeperSeen.lines.back(), "exit:blast");

  // Deactivating the object reports exit the same way.
  blastBox->SetEnabled(true);
  Frame();
  blast->SetActive(false);
  Frame();
  EXPECT_EQ(enemySeen.lines.back(), "exit:blast");
  EXPECT_EQ(enemySeen.Count("enter:blast"), 2);
  EXPECT_EQ(enemySeen.Count("exit:blast"), 2);
  Frames(3);
  EXPECT_EQ(enemySeen.lines.back(), "exit:blast") << "nothing after the exit";
}

TEST_F(ContactLifecycleTest, DestroyingSelfInEnterStopsItsEvents) {
  Messages& bulletSeen = Journal();
  Messages& aSeen = Journal();
  Messages& bSeen = Journal();
  GameObject* a = Make("a", {0, 0});
  AddBox(a, {1, 1});
  Listen(a, aSeen);
  GameObject* b = Make("b", {0.2f, 0});
  AddBox(b, {1, 1});
  Listen(b, bSeen);
  GameObject* bullet = Make("bullet", {0.1f, 0});
  AddBox(bullet, {0.2f, 0.2f}, true);
  AddBody(bullet, RigidbodyType2D::Kinematic);
  Probe* probe = Listen(bullet, bulletSeen);
  probe->onEnter = [bullet](Collider2D&) { GameObject::Destroy(bullet); };

  Frame();
  ASSERT_EQ(bulletSeen.lines.size(), 1u) << "the second enter never reaches a destroyed bullet";
  std::string first = bulletSeen.lines[0].substr(6);  // "a" or "b"
  Messages& hitSeen = first == "a" ? aSeen : bSeen;
  Messages& missSeen = first == "a" ? bSeen : aSeen;
  EXPECT_EQ(hitSeen.lines, (std::vector<std::string>{"enter:bullet", "exit:bullet"}))
      << "the survivor hears the exit when the bullet goes";
  EXPECT_TRUE(missSeen.lines.empty());
  Frames(3);
  EXPECT_EQ(bulletSeen.lines.size(), 1u);
  EXPECT_EQ(PhysicsWorld::Instance().pairCount(), 0u);
}

TEST_F(ContactLifecycleTest, DeactivatingSelfInEnterReportsExitInTheSameStep) {
  Messages& bulletSeen = Journal();
  Messages& aSeen = Journal();
  Messages& bSeen = Journal();
  GameObject* a = Make("a", {0, 0});
  AddBox(a, {1, 1});
  Listen(a, aSeen);
  GameObject* b = Make("b", {0.2f, 0});
  AddBox(b, {1, 1});
  Listen(b, bSeen);
  GameObject* bullet = Make("bullet", {0.1f, 0});
  AddBox(bullet, {0.2f, 0.2f}, true);
  AddBody(bullet, RigidbodyType2D::Kinematic);
  Probe* probe = Listen(bullet, bulletSeen);
  probe->onEnter = [bullet](Collider2D&) { bullet->SetActive(false); };  // back to its pool

  Frame();
  ASSERT_EQ(bulletSeen.lines.size(), 2u);
  std::string first = bulletSeen.lines[0].substr(6);
  EXPECT_EQ(bulletSeen.lines[1], "exit:" + first);
  Messages& hitSeen = first == "a" ? aSeen : bSeen;
  Messages& missSeen = first == "a" ? bSeen : aSeen;
  EXPECT_EQ(hitSeen.lines, (std::vector<std::string>{"enter:bullet", "exit:bullet"}));
  EXPECT_TRUE(missSeen.lines.empty());

  // Fired again far away: nothing stale comes back.
  probe->onEnter = nullptr;
  bullet->transform().SetPosition({10, 10});
  bullet->SetActive(true);
  Frames(3);
  EXPECT_EQ(bulletSeen.lines.size(), 2u);
  EXPECT_EQ(PhysicsWorld::Instance().pairCount(), 0u);
}

TEST_F(ContactLifecycleTest, DestroyingTheOtherInEnterSilencesIt) {
  Messages& zoneSeen = Journal();
  Messages& victimSeen = Journal();
  GameObject* zone = Make("zone", {0, 0});
  AddBox(zone, {2, 2}, true);
  Probe* probe = Listen(zone, zoneSeen);
  probe->onEnter = [](Collider2D& other) { GameObject::Destroy(&other.gameObject()); };
  GameObject* victim = Make("victim", {0, 0});
  AddBox(victim, {0.5f, 0.5f});
  AddBody(victim, RigidbodyType2D::Dynamic, 0);
  Listen(victim, victimSeen);
  // Whichever side hears the enter first, the victim hears nothing once the zone has destroyed
  // it, and the zone hears the exit when the victim is torn down at the end of the frame.
  Frame();
  EXPECT_EQ(zoneSeen.lines, (std::vector<std::string>{"enter:victim", "exit:victim"}));
  EXPECT_LE(victimSeen.lines.size(), 1u);
  for (const auto& l : victimSeen.lines) EXPECT_EQ(l, "enter:zone");
  Frames(2);
  EXPECT_EQ(zoneSeen.lines.size(), 2u);
}

// A shape ending several pairs at once (disabled, or its object deactivated) reports each exit
// once and leaves the other shapes' pair lists exact: pairs made later in the same slots, and
// those shapes ending their own pairs afterwards, must hear nothing stale.
TEST_F(ContactLifecycleTest, EndingManyPairsAtOnceLeavesTheOthersExact) {
  Messages& blastSeen = Journal();
  Messages& flareSeen = Journal();
  std::vector<Messages*> enemySeen;
  std::vector<GameObject*> enemies;
  for (int i = 0; i < 4; ++i) {
    enemySeen.push_back(&Journal());
    GameObject* e = Make("enemy" + std::to_string(i), {-0.9f + 0.6f * static_cast<float>(i), 0});
    AddBox(e, {0.4f, 0.4f});
    AddBody(e, RigidbodyType2D::Kinematic);
    Listen(e, *enemySeen.back());
    enemies.push_back(e);
  }
  GameObject* blast = Make("blast", {0, 0});
  BoxCollider2D* blastBox = AddBox(blast, {3, 3}, true);
  Listen(blast, blastSeen);
  GameObject* flare = Make("flare", {0, 0});
  BoxCollider2D* flareBox = AddBox(flare, {3, 3}, true);
  flareBox->SetEnabled(false);
  Listen(flare, flareSeen);

  // The names in one kind of message, sorted (the order pairs end in is their creation order,
  // which enters need not follow).
  auto named = [](const Messages& m, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& l : m.lines) {
      if (l.rfind(kind + ":", 0) == 0) out.push_back(l.substr(kind.size() + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  auto everyEnemy = [&](const std::string& line, int times) {
    for (std::size_t i = 0; i < enemySeen.size(); ++i)
      EXPECT_EQ(enemySeen[i]->Count(line), times) << "enemy" << i << " " << line;
  };

  // Ended at once by the component, then by the object.
  Frame();
  std::vector<std::string> began = named(blastSeen, "enter");
  ASSERT_EQ(began.size(), 4u);
  blastBox->SetEnabled(false);
  Frame();
  EXPECT_EQ(named(blastSeen, "exit"), began);
  blastSeen.lines.clear();
  blastBox->SetEnabled(true);
  Frame();
  began = named(blastSeen, "enter");
  ASSERT_EQ(began.size(), 4u);
  blast->SetActive(false);
  Frame();
  EXPECT_EQ(named(blastSeen, "exit"), began);
  blast->SetActive(true);
  blastBox->SetEnabled(false);
  for (Messages* m : enemySeen) m->lines.clear();

  // The freed slots go to the flare's pairs; one enemy then ends its own pairs.
  flareBox->SetEnabled(true);
  Frame();
  EXPECT_EQ(named(flareSeen, "enter").size(), 4u);
  everyEnemy("enter:flare", 1);
  enemies[1]->SetActive(false);
  Frame();
  EXPECT_EQ(named(flareSeen, "exit"), std::vector<std::string>{"enemy1"});
  EXPECT_EQ(enemySeen[1]->lines, (std::vector<std::string>{"enter:flare", "exit:flare"}));
  everyEnemy("enter:blast", 0);
  everyEnemy("exit:blast", 0);

  // The blast comes back over the remaining enemies and ends its pairs once more.
  blastSeen.lines.clear();
  blastBox->SetEnabled(true);
  Frame();
  began = named(blastSeen, "enter");
  EXPECT_EQ(began.size(), 3u);
  EXPECT_EQ(std::count(began.begin(), began.end(), "enemy1"), 0);
  blastBox->SetEnabled(false);
  Frame();
  EXPECT_EQ(named(blastSeen, "exit"), began);
  EXPECT_EQ(named(flareSeen, "exit"), std::vector<std::string>{"enemy1"}) << "the flare's pairs stay";
  Frames(2);
  EXPECT_EQ(PhysicsWorld::Instance().pairCount(), 3u) << "the flare over three enemies";

  // Last, the flare ends the pairs it kept through all of that.
  flareSeen.lines.clear();
  blastSeen.lines.clear();
  flare->SetActive(false);
  Frames(2);
  EXPECT_EQ(named(flareSeen, "exit"), (std::vector<std::string>{"enemy0", "enemy2", "enemy3"}));
  EXPECT_TRUE(blastSeen.lines.empty());
  for (int i : {0, 2, 3}) EXPECT_EQ(enemySeen[i]->Count("exit:flare"), 1) << "enemy" << i;
  EXPECT_EQ(PhysicsWorld::Instance().pairCount(), 0u);
}

}  // namespace
}  // namespace engine::physics::testing
