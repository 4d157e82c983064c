#include <ostream>

#include "PhysicsFixture.h"
#include "engine/physics/LayerMask.h"

namespace engine::physics::testing {
namespace {

using ContactLifecycleTest = PhysicsFixture;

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

}  // namespace
}  // namespace engine::physics::testing
