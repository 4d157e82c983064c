// The guns' projectiles in flight: the sniper's piercing bullet, the segmented bullet, Big Joe's
// blast, the Gatling's stretching tracer, and the homing missile.

#include <cmath>
#include <vector>

#include "GunTestSupport.h"
#include "game/hero/BulletAWP.h"
#include "game/hero/BulletBigJoe.h"
#include "game/hero/BulletCollision.h"
#include "game/hero/BulletGatlingGun.h"
#include "game/hero/BulletGun1Controller.h"
#include "game/hero/CollisionBulletBigJoe.h"
#include "game/hero/HomingMissile.h"

namespace game::testing {
namespace {

using engine::runtime::Vec2;
using engine::runtime::Vec3;

// Launches each kind of projectile at recording targets and checks who is struck, for how much,
// and whether the projectile survives. The helpers build a projectile inactive, set its lifetime
// and parts, activate it and only then shoot, and the tests step the physics world until the
// flight has passed the target. Hits are read from the recorders, while the projectile's own state
// is read from its active flag, scale or rotation. The turning rule of the missile is also checked
// alone, without a world.
class GunProjectilesTest : public GunWorld {
 protected:
  void SetUp() override {
    GunWorld::SetUp();
    hero = MakeHero();
    hero->damage = 37;
    // Parks the hero well behind the firing lines, so that it takes no part unless a test moves
    // it.
    hero->transform().SetPosition({-20, 0});
  }
  template <class T>
  T* Launch(const char* name, Vec2 at, Vec3 velocity, float lifetime = 2) {
    GameObject* b = GameObject::Create(name);
    b->SetActive(false);
    auto* c = b->AddComponent<T>();
    c->timeDisable = lifetime;
    b->transform().SetPosition(at);
    b->SetActive(true);
    c->Shoot(velocity, true);
    return c;
  }
  // A segmented bullet of `segments` segments 0.4 apart, front first.
  BulletGun1Controller* Segmented(int segments, Vec2 at, bool byHero) {
    GameObject* b = GameObject::Create("BulletGun1");
    b->SetActive(false);
    auto* c = b->AddComponent<BulletGun1Controller>();
    c->timeDisable = 2;
    for (int i = 0; i < segments; ++i) {
      GameObject* s = GameObject::Create("Segment", b);
      // Each segment trails the one before: three segments sit at 0, -0.4 and -0.8, so with a shot
      // to the right segment 0 arrives first.
      s->transform().SetLocalPosition({-0.4f * static_cast<float>(i), 0});
      s->AddComponent<BulletCollision>();
    }
    b->transform().SetPosition(at);
    b->SetActive(true);
    c->Shoot({20, 0, 0}, byHero);
    return c;
  }
  static int ActiveChildren(GameObject& obj) {
    int n = 0;
    // Looks at direct children and their own flags, so the count does not depend on whether the
    // parent is active.
    for (int i = 0; i < obj.transform().childCount(); ++i)
      n += obj.transform().GetChild(i)->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  PlayerController* hero = nullptr;
};

TEST_F(GunProjectilesTest, TheSniperBulletStopsAtObstaclesAndTheMapsWallsButNotAtPickups) {
  struct Case {
    const char* what;
    int layer;
    const char* tag;
    bool stops;
  };
  for (const Case c : {Case{"pickup", 0, "Untagged", false}, Case{"bin", 8, "BinGift", true},
                       Case{"rock", 8, "Obstacle", true}, Case{"wall", 9, "Untagged", true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh world, so an obstacle or bullet from the previous one cannot
    // interfere. SetUp also renews the hero pointer, and the framework's own TearDown closes the
    // last world.
    TearDown();
    SetUp();
    GameObject* thing = MakeBox(c.what, c.layer, {3, 5}, {0.6f, 2}, true);
    thing->SetTag(c.tag);
    // Put on the pickup and the wall too, so their zero hits show that having the component is not
    // enough to be struck.
    auto* obstacle = thing->AddComponent<RecordingObstacle>();
    auto* b = Launch<BulletAWP>("AwpBullet", {0, 5}, {20, 0, 0});
    StepSeconds(0.4f);
    EXPECT_EQ(b->gameObject().activeSelf(), !c.stops);
    // Stopping and striking are separate: the untagged wall ends the flight without being told of
    // a hit, while the bin and the rock are told.
    const bool strikes = std::string(c.tag) != "Untagged";
    EXPECT_EQ(obstacle->hits, strikes ? 1 : 0);
    if (strikes) {
      EXPECT_FLOAT_EQ(obstacle->lastDmg, std::string(c.tag) == "BinGift" ? 37 : 0);
    }
  }
}

TEST_F(GunProjectilesTest, EachSegmentIsSpentOnItsOwnTargetWhileTheRestFlyOn) {
  auto* first = Target<RecordingEnemy>("First", kEnemyLayer, "Untagged", {3, 5}, {0.3f, 2});
  BulletGun1Controller* b = Segmented(2, {0, 5}, true);
  StepSeconds(0.3f);
  // Both segments passed through the enemy's box, each striking once.
  EXPECT_EQ(first->hits, 2);
  EXPECT_FLOAT_EQ(first->lastDmg, 37);
  EXPECT_FLOAT_EQ(first->lastDir.x, 1);  // the hero's facing, not the velocity
  // A spent segment switches itself off but leaves the parent active, which still has most of its
  // two-second lifetime to run.
  EXPECT_EQ(ActiveChildren(b->gameObject()), 0);
  EXPECT_TRUE(b->gameObject().activeSelf());
  b->Shoot({20, 0, 0}, true);
  EXPECT_EQ(ActiveChildren(b->gameObject()), 2);  // a new shot re-arms every segment
}

TEST_F(GunProjectilesTest, TheAllysSegmentsDealTheFixedAllyDamageAndAreNotTheHeros) {
  auto* enemy = Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", {3, 5}, {0.3f, 2});
  auto* rock = Target<RecordingObstacle>("Rock", 8, "Obstacle", {3, 9}, {0.3f, 2});
  Segmented(1, {0, 5}, false);
  // The lanes at y = 5 and y = 9 are far enough apart for boxes 2 high, covering 4 to 6 and 8 to
  // 10, so each segment meets one target.
  Segmented(1, {0, 9}, false);
  StepSeconds(0.3f);
  EXPECT_EQ(enemy->hits, 1);
  // 5 in place of the hero's 37: with byHero false, the hero's damage is not used.
  EXPECT_FLOAT_EQ(enemy->lastDmg, 5);
  EXPECT_FALSE(enemy->lastFromHero);
  // Even a hard obstacle takes a segment's full damage.
  EXPECT_EQ(rock->hits, 1);
  EXPECT_FLOAT_EQ(rock->lastDmg, 5);
}

TEST_F(GunProjectilesTest, BigJoesBlastStrikesOneTargetThenEnds) {
  auto* a = Target<RecordingEnemy>("A", kEnemyLayer, "Untagged", {1.0f, 5}, {0.4f, 0.4f});
  // A covers 0.8 to 1.2 and B 1.2 to 1.6, so the blast can touch both at nearly the same moment.
  auto* b = Target<RecordingEnemy>("B", kEnemyLayer, "Untagged", {1.4f, 5}, {0.4f, 0.4f});
  GameObject* blast = GameObject::Create("BigJoeBullet");
  blast->SetActive(false);
  auto* joe = blast->AddComponent<BulletBigJoe>();
  joe->timeDisable = 1;
  GameObject* area = GameObject::Create("Area", blast);
  area->AddComponent<CollisionBulletBigJoe>();
  blast->transform().SetPosition({0, 5});
  blast->SetActive(true);
  joe->Shoot({20, 0, 0}, true);
  StepSeconds(0.2f);
  // Either target may be the one struck; the sum fixes the number of hits without relying on the
  // order of contacts.
  EXPECT_EQ(a->hits + b->hits, 1);
  EXPECT_FLOAT_EQ((a->hits ? a : b)->lastDmg, 37);
  // Only 0.2 of the one-second lifetime has passed, so it was the strike that ended the blast, not
  // expiry.
  EXPECT_FALSE(blast->activeSelf());
}

TEST_F(GunProjectilesTest, BigJoesBlastFacingLeftIsTurnedAndFlippedUpright) {
  GameObject* blast = GameObject::Create("BigJoeBullet");
  blast->SetActive(false);
  auto* joe = blast->AddComponent<BulletBigJoe>();
  blast->SetActive(true);
  joe->Shoot({-20, 0, 0}, true);
  // 180 and -180 degrees are the same heading, so the sign is left open.
  EXPECT_NEAR(std::fabs(joe->angle), 180, 1e-3f);
  EXPECT_FLOAT_EQ(blast->transform().localScale().y, -1);
  // The same object is shot again to the right, which must undo the flip left by the previous
  // shot.
  joe->Shoot({20, 0, 0}, true);
  EXPECT_FLOAT_EQ(blast->transform().localScale().y, 1);
}

TEST_F(GunProjectilesTest, TheGatlingTracerStretchesOverItsLifetime) {
  auto* b = Launch<BulletGatlingGun>("GatlingGunBullet", {0, 5}, {20, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.5f);
  StepSeconds(0.25f);
  // Halfway through its life the tracer has grown by 0.75 in 0.25 seconds, or 3 a second on
  // average, so the tolerance of 0.06 covers about 0.02 seconds of stepping.
  EXPECT_NEAR(b->transform().localScale().x, 1.25f, 0.06f);
}

TEST(HomingMissileTurn, TurnsTowardsTheTargetAndHoldsWhenOnCourse) {
  struct Case {
    Vec2 heading, toTarget;
    float rate;
  };
  // A positive rate turns counter-clockwise. The sign matches the cross product of heading and
  // target direction: (1, 0) with (0, 1) gives +1 and so 200, while (0, 1) with (1, 0) gives -1
  // and so -200. A target straight behind also gives 0, so the missile holds its course there.
  for (const Case c : {Case{{1, 0}, {1, 0}, 0}, Case{{1, 0}, {0, 1}, 200}, Case{{1, 0}, {0, -1}, -200},
                       Case{{0, 1}, {1, 0}, -200}, Case{{1, 0}, {-1, 0}, 0}}) {
    EXPECT_NEAR(HomingMissile::TurnRate(c.heading, c.toTarget, 200), c.rate, 1e-3f);
  }
}

TEST_F(GunProjectilesTest, TheHomingMissileChasesTheHeroAndHurtsIt) {
  hero->transform().SetPosition({0, 4});
  hero->currentHealth = hero->maxHealth = 100;
  GameObject* m = GameObject::Create("Missile");
  auto* missile = m->AddComponent<HomingMissile>();
  m->transform().SetPosition({-6, 0});
  missile->speed = 6;
  Step();
  missile->Shoot(25, true);  // launched to the right, the hero is up and ahead
  // At speed 6 this covers about 1.8 of the roughly 7.2 units to the hero, so the rotation is read
  // while the missile is still in flight.
  StepSeconds(0.3f);
  EXPECT_GT(m->transform().rotation(), 5);  // turning left, towards the hero
  StepSeconds(3);
  // The 25 passed to Shoot is the damage: 100 - 25 = 75, taken once.
  EXPECT_FLOAT_EQ(hero->currentHealth, 75);
  EXPECT_FALSE(m->activeSelf());
}

}  // namespace
}  // namespace game::testing
