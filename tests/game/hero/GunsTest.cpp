// The gun routines: pellets, barrels, bursts, the sniper's event-driven shot and aim line, the
// electro gun's chained targets, the laser's ray and the flame's damage area.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "GunTestSupport.h"
#include "engine/anim/Event.h"
#include "engine/anim/EventData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/render/LineRenderer.h"
#include "game/hero/BulletAWP.h"
#include "game/hero/BulletBigJoe.h"
#include "game/hero/BulletGatlingGun.h"
#include "game/hero/BulletGun1Controller.h"
#include "game/hero/BulletPulseRifleController.h"
#include "game/hero/BulletShotGunController.h"
#include "game/hero/ControlLineAWP.h"
#include "game/hero/ControlLineLaserBullet.h"
#include "game/hero/FlameBoxAttack.h"

namespace game::testing {
namespace {

using engine::runtime::Vec3;

constexpr float kRad2Deg = 57.29577951308232f;

// Uses x and y only and answers in degrees from -180 to 180. Directions near straight left sit at
// the seam, where a tiny change of y flips the sign, so callers must wrap differences of angles.
float AngleOf(Vec3 v) {
  return std::atan2(v.y, v.x) * kRad2Deg;
}

class GunsTest : public GunWorld {};

// Both counters are set to 2, which gives the Gatling gun nine bullets, so exactly five pellets
// here shows that the shotgun does not read them. The pool of twelve leaves room for surplus
// pellets to show up.
TEST_F(GunsTest, TheShotgunFiresFivePelletsFannedTenDegreesEitherSideWhateverTheAbilities) {
  for (const bool right : {true, false}) {
    SCOPED_TRACE(right ? "facing right" : "facing left");
    // The framework has already run SetUp once for this test, so each pass first tears that world
    // down; the last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    auto pellets = FillPool<BulletShotGunController>("ShotGunBullet", 12);
    PlayerController* hero = MakeHeroWith(GunType::ShortGun);
    hero->SetFacingRight(right);
    hero->abiMultiShoot = 2;
    hero->abiDoubleBullet = 2;
    HoldFire(true);
    // One step is enough because MakeHeroWith leaves timeElapsed equal to delayTime, so the shot
    // is already due.
    Step();
    HoldFire(false);
    const auto flying = Active(pellets);
    ASSERT_EQ(flying.size(), 5u);
    const float base = right ? 0.0f : 180.0f;
    std::vector<float> offsets;
    for (auto* p : flying) {
      float a = AngleOf(p->m_direction) - base;
      // Folds the difference into -180 to 180. Facing left, a pellet at -170 degrees gives -170 -
      // 180 = -350, which becomes the offset 10.
      a = std::remainder(a, 360.0f);
      offsets.push_back(a);
      // m_direction carries the speed as well as the heading, so its length is speedBullet and not
      // 1.
      EXPECT_NEAR(std::hypot(p->m_direction.x, p->m_direction.y), hero->speedBullet, 1e-3f);
    }
    // Sorting makes the check depend on the fan alone, not on the order in which the pellets left
    // the pool.
    std::sort(offsets.begin(), offsets.end());
    const std::vector<float> want = {-10, -5, 0, 5, 10};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(offsets[i], want[i], 1e-3f);
    // The recoil pushes along the last pellet, the one turned by -10 degrees.
    EXPECT_NEAR(std::remainder(AngleOf(hero->directionForceShoot) - base, 360.0f), -10, 1e-3f);
  }
}

// Four shots are fired for three barrels, so the last one shows the cycle starting again at the
// middle.
TEST_F(GunsTest, TheGatlingCyclesItsThreeBarrelsMiddleTopBottom) {
  auto bullets = FillPool<BulletGatlingGun>("GatlingGunBullet", 20);
  PlayerController* hero = MakeHeroWith(GunType::GatlingGun);
  const float y = hero->trnShootPoint->position().y;
  std::vector<float> heights;
  for (int shot = 0; shot < 4; ++shot) {
    // The bullets live for ten seconds, so those of earlier shots are switched off by hand;
    // otherwise Active would return more than the current one.
    for (auto* b : bullets) b->gameObject().SetActive(false);
    // Makes the next shot due at once instead of waiting out the interval.
    hero->timeElapsed = hero->delayTime;
    HoldFire(true);
    Step();
    HoldFire(false);
    // A step with the button up separates this press from the next. The bullet flies on meanwhile,
    // hence the small tolerance on its height.
    Step();
    const auto flying = Active(bullets);
    ASSERT_EQ(flying.size(), 1u);
    heights.push_back(flying[0]->transform().position().y - y);
  }
  const std::vector<float> want = {0, 0.3f, -0.3f, 0};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(heights[i], want[i], 0.02f) << "shot " << i;
}

TEST_F(GunsTest, GatlingBulletsAndTheirSpreadFollowTheAbilityCounters) {
  struct Case {
    int multi, dbl, bullets;
    std::vector<float> ends;  // heights after the tween, relative to the barrel, lowest first
  };
  // The count is (multi + 1) volleys of min(dbl + 1, 3) bullets: 0 and 3 give 1 x 3, while 2 and 2
  // give 3 x 3 = 9. With more than one volley the spread is halved: two bullets end at 0.2 either
  // side for a single volley, but at 0.1 when multi is 1.
  const std::vector<Case> cases = {
      {0, 0, 1, {0}},
      {0, 1, 2, {-0.2f, 0.2f}},
      {0, 3, 3, {-0.4f, 0, 0.4f}},
      {1, 1, 4, {-0.1f, -0.1f, 0.1f, 0.1f}},
      {2, 2, 9, {-0.2f, -0.2f, -0.2f, 0, 0, 0, 0.2f, 0.2f, 0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "multi " << c.multi << " double " << c.dbl);
    TearDown();
    SetUp();
    auto bullets = FillPool<BulletGatlingGun>("GatlingGunBullet", 20);
    PlayerController* hero = MakeHeroWith(GunType::GatlingGun);
    hero->abiMultiShoot = c.multi;
    hero->abiDoubleBullet = c.dbl;
    hero->attackSpeed = 0.5f;  // one burst in the window
    hero->delayTime = 2;
    // MakeHeroWith matched the timer to the old delayTime, so it has to be set again after the
    // interval changes, or the first burst would not be due on the next step.
    hero->timeElapsed = 2;
    const float barrel = hero->trnShootPoint->position().y;  // the first burst uses the middle barrel
    const float x0 = hero->trnShootPoint->position().x;
    HoldFire(true);
    Step();
    // The button is up after a single step, yet the full count is still expected: a burst that has
    // begun delivers its remaining volleys by itself.
    HoldFire(false);
    Stick(1, 0);  // walking on: later volleys still leave from where the first did
    // Long enough for the delayed volleys to leave and for the height tweens to finish, but well
    // short of the two-second interval.
    StepSeconds(0.7f);
    Stick(0, 0);
    const auto flying = Active(bullets);
    ASSERT_EQ(static_cast<int>(flying.size()), c.bullets);
    std::vector<float> ends;
    for (auto* b : flying) ends.push_back(b->transform().position().y - barrel);
    std::sort(ends.begin(), ends.end());
    // Each row lists as many heights as bullets, so the count asserted above keeps this index in
    // range.
    for (std::size_t i = 0; i < c.ends.size(); ++i) EXPECT_NEAR(ends[i], c.ends[i], 0.02f);
    if (c.multi > 0) {
      // Same launch point: the bullets of later volleys are behind the first by their delay only.
      float minX = 1e9f;
      for (auto* b : flying) minX = std::min(minX, b->transform().position().x);
      // Volleys are 0.05 s apart. With multi 2 the last one leaves 0.1 s after the first and has
      // flown for about 0.6 of the 0.7 s; the extra 0.5 units are slack.
      EXPECT_GT(minX, x0 + hero->speedBullet * 0.7f - hero->speedBullet * 0.05f * c.multi - 0.5f);
    }
  }
}

// Both pools are filled in every case, so a shot taken from the wrong one would be counted rather
// than just be missing. Counts follow the Gatling rule: multi 2 and double 1 give 3 x 2 = 6.
TEST_F(GunsTest, BurstAServesTheBizonAndThePulseRifleFromTheirOwnPools) {
  struct Case {
    GunType gun;
    int multi, dbl, bullets;
  };
  for (const Case c : {Case{GunType::Bizon, 0, 0, 1}, Case{GunType::Bizon, 2, 1, 6},
                       Case{GunType::PulseRifle, 0, 2, 3}, Case{GunType::PulseRifle, 1, 3, 6}}) {
    SCOPED_TRACE(::testing::Message() << EnumName(c.gun) << " multi " << c.multi << " double " << c.dbl);
    TearDown();
    SetUp();
    auto segmented = FillPool<BulletGun1Controller>("BulletGun1", 12);
    auto pulses = FillPool<BulletPulseRifleController>("PulseRifleBullet", 12);
    PlayerController* hero = MakeHeroWith(c.gun);
    hero->abiMultiShoot = c.multi;
    hero->abiDoubleBullet = c.dbl;
    hero->delayTime = 5;
    // Timer and interval are equal, so the burst starts at once, and five seconds keep a second
    // one out of the 0.25 s window although fire stays held.
    hero->timeElapsed = 5;
    HoldFire(true);
    StepSeconds(0.25f);
    const int bizon = static_cast<int>(Active(segmented).size());
    const int pulse = static_cast<int>(Active(pulses).size());
    EXPECT_EQ(c.gun == GunType::Bizon ? bizon : pulse, c.bullets);
    EXPECT_EQ(c.gun == GunType::Bizon ? pulse : bizon, 0);
  }
}

// Both counters are at 3 and still only one blast is expected, so this gun ignores them.
TEST_F(GunsTest, BigJoeFiresOneBlastAndRecoilsAgainstItsFacing) {
  auto blasts = FillPool<BulletBigJoe>("BigJoeBullet", 4);
  PlayerController* hero = MakeHeroWith(GunType::BigJoe);
  hero->abiMultiShoot = 3;
  hero->abiDoubleBullet = 3;
  hero->SetFacingRight(false);
  const float x0 = hero->transform().position().x;
  HoldFire(true);
  Step();
  HoldFire(false);
  ASSERT_EQ(Active(blasts).size(), 1u);
  // directionForceShoot is the direction of fire, here left. The push goes the opposite way, which
  // the last check sees as a larger x.
  EXPECT_FLOAT_EQ(hero->directionForceShoot.x, -1);
  // The blast stays active through the next 0.2 s because the pool gives it a ten-second lifetime,
  // so index 0 remains valid below.
  const float placedAt = Active(blasts)[0]->transform().position().x;
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(Active(blasts)[0]->transform().position().x, placedAt);  // the blast does not fly
  EXPECT_GT(hero->transform().position().x, x0);                           // pushed back to the right
}

// The sniper's shot is the "Fire" event's, not the timer's.
TEST_F(GunsTest, TheSniperFiresOnTheFireEventAndPiercesFromTheShootPoint) {
  auto bullets = FillPool<BulletAWP>("AwpBullet", 6);
  PlayerController* hero = MakeHeroWith(GunType::AWP);
  HoldFire(true);
  StepSeconds(0.2f);
  // The timer was full and fire was held for 0.2 s, so the interval alone evidently does not
  // release this gun's bullet.
  EXPECT_TRUE(Active(bullets).empty());
  engine::anim::EventData data;
  data.name = "Fire";
  engine::anim::Event fire;
  // The event only points at the data, so data must outlive the handler call.
  fire.data = &data;
  engine::anim::TrackEntry entry;
  // Called directly in place of a playing animation, which makes the moment of the shot exact.
  hero->HandleAnimationStateEvent(entry, fire);
  Step();
  ASSERT_EQ(Active(bullets).size(), 1u);
  EXPECT_GT(Active(bullets)[0]->m_direction.x, 0);
  EXPECT_TRUE(hero->isShooting);
  // Three enemies in a row all take the one bullet.
  const Vec2 from = Active(bullets)[0]->transform().position();
  std::vector<RecordingEnemy*> line;
  // They stand 3, 5 and 7 units ahead of where the bullet is now, at its own height, so it has to
  // pass through all of them.
  for (int i = 0; i < 3; ++i)
    line.push_back(Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", from + Vec2{3.0f + 2 * i, 0}));
  StepSeconds(0.5f);
  // Exactly one hit each: the bullet neither stops at the first enemy nor hits the same one again
  // while overlapping it.
  for (auto* e : line) EXPECT_EQ(e->hits, 1);
}

TEST_F(GunsTest, TheAimLineShowsAfterHalfTheShotIntervalAndEndsOnWhatItMeets) {
  PlayerController* hero = MakeHeroWith(GunType::AWP);
  GameObject* lineObj = GameObject::Create("AimLine", &hero->gameObject());
  auto* line = lineObj->AddComponent<engine::render::LineRenderer>();
  auto* aim = lineObj->AddComponent<ControlLineAWP>();
  (void)line;
  hero->controlLineAWP = aim;
  hero->delayTime = 1;
  // Starts a fresh one-second interval. Half of it is 0.5 s, so the line must still be hidden at
  // 0.4 s and visible at 0.6 s.
  hero->timeElapsed = 0;
  const Vec2 muzzle = hero->trnShootPoint->position();
  MakeBox("Wall", 9, muzzle + Vec2{6, 0}, {1, 3});
  StepSeconds(0.4f);
  EXPECT_FALSE(lineObj->activeSelf());
  StepSeconds(0.2f);
  ASSERT_TRUE(lineObj->activeSelf());
  // Point 1 is the far end of the line. The wall is centred 6 units away and is 1 wide, so its
  // near face is at 5.5.
  EXPECT_NEAR(aim->line->GetPosition(1).x, muzzle.x + 5.5f, 0.05f);
  // Nothing in the way: 30 units ahead.
  hero->SetFacingRight(false);
  Step();
  // Measured from the line's own start, because turning round also moves the muzzle and the value
  // saved earlier no longer applies.
  EXPECT_NEAR(aim->line->GetPosition(1).x, aim->line->GetPosition(0).x - ControlLineAWP::kLength, 1e-3f);
}

struct ElectroCase {
  float apart;  // distance between the two enemies
  // Hits expected on the farther enemy in one second. Zero also means that the lightning has no
  // third point.
  int secondHits;
};

// The test framework finds this by argument type, so it must stay in the namespace of ElectroCase;
// without it a failure would print raw bytes.
void PrintTo(const ElectroCase& c, std::ostream* os) {
  *os << c.apart << " units apart";
}

class ElectroTest : public GunWorld, public ::testing::WithParamInterface<ElectroCase> {};

TEST_P(ElectroTest, TheLightningChainsToASecondTargetOnlyWithinReachOfTheFirst) {
  const ElectroCase c = GetParam();
  auto effects = FillEffects("ElectroEffect", 40);
  PlayerController* hero = MakeHeroWith(GunType::ElectroGun);
  hero->damage = 15;
  const Vec2 at = hero->transform().position();
  // Both within 10 of the hero, on either side: the nearer at 3, the other `apart` from it.
  auto* nearer = Target<RecordingEnemy>("Near", kEnemyLayer, "Untagged", at + Vec2{3, 0}, {0.4f, 0.4f});
  // Relative to the hero this is x = -5 for 8 apart and x = -9 for 12 apart. Both are within 10 of
  // the hero, so only the distance from the first target can tell the cases apart.
  auto* other =
      Target<RecordingEnemy>("Other", kEnemyLayer, "Untagged", at + Vec2{3 - c.apart, 0}, {0.4f, 0.4f});
  HoldFire(true);
  StepSeconds(1.0f);
  // One hit either way is allowed, since a tick may fall on either side of the window's edge.
  EXPECT_NEAR(nearer->hits, 10, 1);  // a tick every 0.1 s
  EXPECT_FLOAT_EQ(nearer->lastDmg, 15);
  EXPECT_TRUE(nearer->lastFromHero);
  // Pushed along the line from the muzzle to the target.
  const Vec2 ray = nearer->transform().position() - hero->trnShootPoint->position();
  EXPECT_NEAR(nearer->lastDir.x, ray.x / ray.Length(), 1e-3f);
  EXPECT_NEAR(nearer->lastDir.y, ray.y / ray.Length(), 1e-3f);
  if (c.secondHits == 0) {
    EXPECT_EQ(other->hits, 0);
  } else {
    EXPECT_NEAR(other->hits, c.secondHits, 1);
  }
  const std::vector<Vec3>& points = hero->trnTagetElectro;
  // The points are the muzzle, the first target and, if chained, the second. The size is asserted
  // before index 1 is read.
  ASSERT_EQ(points.size(), c.secondHits ? 3u : 2u);
  EXPECT_NEAR(points[1].y, nearer->transform().position().y + 0.5f, 1e-3f);  // half a unit above it
  EXPECT_GT(ActiveCount(effects), 0);
}

// The two distances lie either side of the chain's reach.
INSTANTIATE_TEST_SUITE_P(TwoEnemies, ElectroTest, ::testing::Values(ElectroCase{8, 10}, ElectroCase{12, 0}));

TEST_F(GunsTest, WithNothingInReachTheLightningEndsTenUnitsAheadOrAtAWall) {
  PlayerController* hero = MakeHeroWith(GunType::ElectroGun);
  hero->layerMaskLaser = 1 << kWallLayer;
  HoldFire(true);
  Step();
  ASSERT_EQ(hero->trnTagetElectro.size(), 2u);
  const Vec3 from = hero->trnTagetElectro[0];
  EXPECT_NEAR(hero->trnTagetElectro[1].x, from.x + 10, 1e-3f);
  MakeBox("Wall", kWallLayer, from.xy() + Vec2{4.5f, 0}, {1, 3});
  Step();
  // Fire is still held, so the next step traces the line again. A wall 1 wide centred at 4.5 has
  // its near face at 4.
  EXPECT_NEAR(hero->trnTagetElectro[1].x, from.x + 4, 0.05f);
}

TEST_F(GunsTest, ReleasingTheElectroButtonStopsTheLightningAndItsLoop) {
  PlayerController* hero = MakeHeroWith(GunType::ElectroGun);
  GameObject* lineObj = GameObject::Create("Lightning", &hero->gameObject());
  lineObj->AddComponent<engine::render::LineRenderer>();
  auto* lightning = lineObj->AddComponent<ControlLineLaserBullet>();
  hero->controlLineElectro = lightning;
  HoldFire(true);
  Step(3);
  EXPECT_TRUE(lightning->IsShooting());
  EXPECT_TRUE(lightning->lineRenderer->enabled());
  EXPECT_EQ(lightning->lineRenderer->positionCount(), 2);
  HoldFire(false);
  Step();
  EXPECT_FALSE(lightning->IsShooting());
  EXPECT_FALSE(lightning->lineRenderer->enabled());
  // Releasing leaves the timer full, so the next press can start the lightning without a wait.
  EXPECT_FLOAT_EQ(hero->timeElapsed, hero->delayTime);
}

TEST_F(GunsTest, TheLaserDamagesWhatItsRayMeetsEveryTenthOfASecond) {
  auto effects = FillEffects("LaserEffect", 30);
  PlayerController* hero = MakeHeroWith(GunType::LaserGun);
  hero->layerMaskLaser = (1 << kEnemyLayer) | (1 << 8) | (1 << kWallLayer);
  hero->damage = 18;
  const Vec2 muzzle = hero->trnShootPoint->position();
  auto* enemy = Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", muzzle + Vec2{5, 0}, {0.6f, 2});
  HoldFire(true);
  StepSeconds(1.0f);
  EXPECT_NEAR(enemy->hits, 10, 1);
  EXPECT_FLOAT_EQ(enemy->lastDmg, 18);
  // The enemy is 0.6 wide and centred 5 units away, so its near side is at 5 - 0.3 = 4.7.
  EXPECT_NEAR(hero->targetPosition.x, muzzle.x + 4.7f, 0.05f);  // the beam ends on it
  EXPECT_GT(ActiveCount(effects), 0);
}

TEST_F(GunsTest, TheLaserStopsAtAWallWithoutDamageAndReachesFifteenUnitsInTheOpen) {
  PlayerController* hero = MakeHeroWith(GunType::LaserGun);
  hero->layerMaskLaser = (1 << kEnemyLayer) | (1 << 8) | (1 << kWallLayer);
  const Vec2 muzzle = hero->trnShootPoint->position();
  HoldFire(true);
  Step();
  EXPECT_NEAR(hero->targetPosition.x, muzzle.x + 15, 1e-3f);
  // At 8 units the enemy is well within the open range of 15 just measured, so only the wall can
  // keep it from being hit.
  auto* behind = Target<RecordingEnemy>("Behind", kEnemyLayer, "Untagged", muzzle + Vec2{8, 0});
  GameObject* wall = MakeBox("Wall", kWallLayer, muzzle + Vec2{4, 0}, {1, 3});
  // Records any damage dealt to the wall, so that the zero-hit check below has something to read.
  wall->AddComponent<RecordingObstacle>();
  StepSeconds(0.5f);
  EXPECT_NEAR(hero->targetPosition.x, muzzle.x + 3.5f, 0.05f);
  EXPECT_EQ(behind->hits, 0);
  EXPECT_EQ(wall->GetComponent<RecordingObstacle>()->hits, 0);
}

TEST_F(GunsTest, TheFlameBoxBurnsEnemiesAndObstaclesEveryTenthOfASecondWhileTheButtonIsHeld) {
  struct Case {
    const char* what;
    int layer;
    int ticks;  // in one second of burning
  };
  for (const Case c : {Case{"enemy", kEnemyLayer, 10}, Case{"obstacle", 8, 10}, Case{"pickup", 0, 0}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PlayerController* hero = MakeHeroWith(GunType::FlameGun);
    hero->damage = 15;
    GameObject* box = GameObject::Create("FlameBox", &hero->gameObject());
    box->SetActive(false);
    auto* flame = box->AddComponent<FlameBoxAttack>();
    flame->colliderSize = {3, 1.2f};
    // Measured from the hero, the box spans x from 1 to 4 and y from 0.2 to 1.4. The target at
    // (3.2, 0.8) is inside it and right of its centre, hence the expected push along +x.
    box->transform().SetLocalPosition({2.5f, 0.8f});
    hero->objFlameBox = box;
    const Vec2 at = hero->transform().position() + Vec2{3.2f, 0.8f};
    GameObject* target = MakeBox(c.what, c.layer, at, {0.4f, 0.4f}, true);
    auto* enemy = c.layer == kEnemyLayer ? target->AddComponent<RecordingEnemy>() : nullptr;
    // The pickup gets an obstacle component too, so what keeps it unburnt is its layer and not a
    // lack of something to damage.
    auto* obstacle = c.layer == kEnemyLayer ? nullptr : target->AddComponent<RecordingObstacle>();
    auto hits = [&] { return enemy ? enemy->hits : obstacle->hits; };
    StepSeconds(0.5f);
    EXPECT_EQ(hits(), 0);  // nothing burns before the trigger is pulled
    HoldFire(true);
    StepSeconds(1.0f);
    EXPECT_NEAR(hits(), c.ticks, 1);
    if (enemy) {
      EXPECT_FLOAT_EQ(enemy->lastDmg, 15);
      EXPECT_TRUE(enemy->lastFromHero);
      EXPECT_NEAR(enemy->lastDir.x, 1, 1e-3f);  // away from the box's centre
    }
    if (obstacle && c.ticks) {
      EXPECT_FLOAT_EQ(obstacle->lastDmg, 15);
    }
    HoldFire(false);
    Step();
    // Counted one step after the release, once the hero has had a chance to switch the box off;
    // from here the number must not grow.
    const int burnt = hits();
    StepSeconds(0.5f);
    EXPECT_EQ(hits(), burnt);
    EXPECT_FALSE(box->activeSelf());
  }
}

TEST_F(GunsTest, StopGunEffectEndsEachGunsLastingEffect) {
  PlayerController* hero = MakeHeroWith(GunType::FlameGun);
  GameObject* box = GameObject::Create("FlameBox", &hero->gameObject());
  box->AddComponent<FlameBoxAttack>();
  hero->objFlameBox = box;
  HoldFire(true);
  Step();
  EXPECT_TRUE(box->activeSelf());
  // Fire is still held and no step follows, so the call itself has to switch off the box and the
  // sound.
  hero->StopGunEffect();
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(hero->audioSource.IsPlaying());
}

}  // namespace
}  // namespace game::testing
