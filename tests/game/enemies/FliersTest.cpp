// The drone and the bomb thrower: the drone's paths, decisions and aimed shots; the thrower's
// wander targets, throws, landing marks, landing blasts and the blasts of its dying belt.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenManager.h"
#include "game/enemies/creeps/BombController.h"
#include "game/enemies/creeps/DroneController.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "game/enemies/projectiles/BombLandingMark.h"
#include "game/enemies/projectiles/BulletDrone.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

// Tests the drone and the bomb thrower against a hero in two ways. Creeps from Frozen have their
// decision methods called directly, with timers, reach and position set by hand; creeps from Spawn
// run in the normal frame loop, so driver, animation events and death play out in order. Positions
// are mostly offsets from where the hero stands. Shots, bombs and blasts come from pools filled
// beforehand and are found by name among the active objects.
class FliersTest : public EnemyWorld {
 protected:
  // Spawned, then frozen (its own step and animation no longer run) in the given state, so its
  // decisions can be driven by hand. Tweens and physics still run when the test steps.
  template <class T>
  T* Frozen(const char* prefab, Vec2 at, EnemyState state) {
    T* c = Spawn<T>(prefab, at);
    if (!c) return nullptr;
    // The spawn has to finish before the switch-off below, because a disabled creep no longer runs
    // the step that would end it.
    FinishSpawn(c);
    c->SetEnabled(false);
    if (c->m_animator) c->m_animator->SetEnabled(false);
    // Placed again, since the creep may have moved while its spawn played out.
    c->transform().SetPosition(at);
    // Equal current and next states mean that no request is pending.
    c->currentEnemyState = c->nextEnemyState = state;
    // Opens a frame of kDt so that methods called by hand see a normal time step.
    engine::runtime::Time::BeginFrame(kDt);
    return c;
  }
  Vec2 HeroAt() const { return hero->transform().position(); }
  // The path is the only lasting tween of a drone's transform.
  static bool PathRunning(DroneController* d) {
    return engine::tween::TweenManager::Instance().IsTweening(&d->transform());
  }
};

// ---------------------------------------------------------------------------------------------
// Drone

TEST_F(FliersTest, DronePathEndsAroundTheHeroAroundItselfOrInTheDefenseBand) {
  struct Case {
    const char* what;
    FightMode mode;
    Vec2 droneOffset;  // from the hero
    bool aroundHero;
  } cases[] = {
      {"far from the hero", FightMode::Normal, {12, 0}, true},
      {"nearer than minRange", FightMode::Normal, {3, 0.5f}, false},
      {"defense", FightMode::Defense, {20, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetChapterFactors(1, 1, c.mode);
    // The hero is shared by all the cases; only the drone is new each time.
    if (!hero) MakeHero({0, -1});
    Vec2 h = HeroAt();
    auto* drone = Frozen<DroneController>("Drone", h + c.droneOffset, EnemyState::Run);
    ASSERT_NE(drone, nullptr);
    // A path's end is only known to lie within a range, so it is sampled thirty times.
    for (int i = 0; i < 30; ++i) {
      // Without this the old tween could keep pulling the drone, and PathRunning could be answered
      // by the previous path.
      drone->KillPath();
      drone->transform().SetPosition(h + c.droneOffset);
      drone->EnterRun();
      ASSERT_TRUE(drone->isMoving);
      ASSERT_TRUE(PathRunning(drone));
      Vec3 end = drone->savePoint;
      EXPECT_GE(end.y, EnemyBase::kBandBottom);
      EXPECT_LE(end.y, EnemyBase::kBandTop);
      if (c.mode == FightMode::Defense) {
        // The defense band is fixed in the world: x is 11, 12, 13 or 14 wherever the hero and the
        // drone are.
        EXPECT_EQ(end.x, std::round(end.x)) << "whole units";
        EXPECT_GE(end.x, 11);
        EXPECT_LE(end.x, 14);
      } else if (c.aroundHero) {
        EXPECT_LE(std::fabs(end.x - h.x), drone->minRange + 1e-4f);
      } else {
        // The end is measured from the drone, not the hero: 3 units right of the hero, it may pick
        // x from 1 to 5 units right of the hero.
        EXPECT_LE(std::fabs(end.x - (h.x + c.droneOffset.x)), 2 + 1e-4f);
      }
    }
    drone->gameObject().SetActive(false);
  }
}

TEST_F(FliersTest, DroneTravelsItsPathAndAfterOneEndingInReachStrikesWithAShortCooldown) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  auto* drone = Frozen<DroneController>("Drone", {h.x + 4, h.y}, EnemyState::Run);
  ASSERT_NE(drone, nullptr);
  // Designer bounds far above the short cooldown it takes once it has closed in.
  drone->minCooldownAttack = drone->maxCooldownAttack = 9;
  drone->speed = 4;
  drone->distanceMove = 100;  // every path ends in reach
  // Well past even the cooldown of 9, so the drone is ready to strike and the zero checked below
  // can only come from a reset.
  drone->timeElapsed = 50;
  drone->EnterRun();
  Vec3 end = drone->savePoint;
  float travelled = 0;
  Vec2 last = drone->transform().position();
  // Tweens still run while the drone is disabled, so the path moves it and clears isMoving at the
  // end. The limit is 600 frames, and the assertion after the loop tells an arrival from running
  // out of frames.
  for (int i = 0; i < 600 && drone->isMoving; ++i) {
    Step();
    travelled += Vec2::Distance(last, drone->transform().position());
    last = drone->transform().position();
  }
  ASSERT_FALSE(drone->isMoving);
  EXPECT_NEAR(last.x, end.x, 1e-3f);
  EXPECT_NEAR(last.y, end.y, 1e-3f);
  // The drone's own step is off, so this request comes from the path finishing and not from the
  // state driver.
  EXPECT_EQ(drone->nextEnemyState, EnemyState::Attack1);
  EXPECT_EQ(drone->timeElapsed, 0);
  EXPECT_GE(drone->cooldownAttack, 0.2f);
  EXPECT_LE(drone->cooldownAttack, 1.0f);

  // Out of reach the path ends in a new run.
  drone->nextEnemyState = EnemyState::Run;
  // With a reach of zero the hero is too far away wherever the path ends.
  drone->distanceMove = 0;
  drone->EnterRun();
  for (int i = 0; i < 600 && drone->isMoving; ++i) Step();
  EXPECT_EQ(drone->nextEnemyState, EnemyState::Run);
  // Concerns the first trip: the drone covered ground on the way and did not simply have its path
  // end at once.
  EXPECT_GT(travelled, 0);
}

TEST_F(FliersTest, DroneHitWhileTravellingStopsWhereItIsThenPicksANewPath) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  auto* drone = Spawn<DroneController>("Drone", {h.x + 10, h.y});
  ASSERT_NE(drone, nullptr);
  FinishSpawn(drone);
  drone->speed = 3;
  drone->KillPath();
  drone->nextEnemyState = EnemyState::Run;
  for (int i = 0; i < 120 && !drone->isMoving; ++i) Step();
  ASSERT_TRUE(drone->isMoving);
  Step(10);
  // No direction, so no recoil can be mistaken for travel in the position checks below.
  drone->TakeDmg(1, Vec3(0, 0, 0), true);
  Step();  // the driver applies Hit
  ASSERT_EQ(drone->currentEnemyState, EnemyState::Hit);
  EXPECT_FALSE(drone->isMoving);
  // The flag and the tween are checked separately: a cleared flag with a live tween would still
  // let the drone drift.
  EXPECT_FALSE(PathRunning(drone));
  Vec2 stopped = drone->transform().position();
  Step(5);
  EXPECT_EQ(drone->transform().position().x, stopped.x);
  EXPECT_EQ(drone->transform().position().y, stopped.y);
  // Running again, it sets off on a new path from there.
  drone->SetEnabled(false);
  // With its step off and no request pending, the new path can only come from the EnterRun call
  // below.
  drone->currentEnemyState = drone->nextEnemyState = EnemyState::Run;
  engine::runtime::Time::BeginFrame(kDt);
  drone->EnterRun();
  EXPECT_TRUE(drone->isMoving);
  EXPECT_TRUE(PathRunning(drone));
}

TEST_F(FliersTest, DroneDecisionsWhenATimedStateEnds) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  // Idle strikes only when cooled, in reach and level; cooled but lacking one of the others it
  // runs, and uncooled it stays. Run and Hit do not ask for level. An uncooled Run goes to Idle, a
  // cooled Hit out of reach goes to Run, and a finished attack goes to Run even when all three
  // hold.
  struct Case {
    EnemyState ending;
    bool cooled, reach, level;
    EnemyState expected;
  } cases[] = {
      {EnemyState::Idle, true, true, true, EnemyState::Attack1},
      {EnemyState::Idle, true, true, false, EnemyState::Run},
      {EnemyState::Idle, true, false, true, EnemyState::Run},
      {EnemyState::Idle, false, true, true, EnemyState::Idle},  // unchanged
      {EnemyState::Run, true, true, false, EnemyState::Attack1},
      {EnemyState::Run, false, true, true, EnemyState::Idle},
      {EnemyState::Hit, true, true, false, EnemyState::Attack1},
      {EnemyState::Hit, true, false, true, EnemyState::Run},
      {EnemyState::Attack1, true, true, true, EnemyState::Run},
  };
  auto* drone = Frozen<DroneController>("Drone", {h.x + 3, h.y}, EnemyState::Idle);
  ASSERT_NE(drone, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ending " << static_cast<int>(c.ending) << " cooled " << c.cooled
                                      << " reach " << c.reach << " level " << c.level);
    // Being level must not alter reach: at (3, 2.0) the distance is about 3.6 and at (3, 0.2)
    // about 3.0, both inside a reach of 6 and outside a reach of 1.
    drone->transform().SetPosition({h.x + 3, h.y + (c.level ? 0.2f : 2.0f)});
    drone->distanceMove = c.reach ? 6 : 1;
    drone->cooldownAttack = 1;
    // The cooldown is 1, so 2 is past it and 0.5 is not.
    drone->timeElapsed = c.cooled ? 2 : 0.5f;
    // Set beforehand so that the check after an ending attack shows the flag being cleared.
    drone->isMoving = true;
    // The next state starts equal to the ending one, which is how the unchanged case can be seen.
    drone->currentEnemyState = drone->nextEnemyState = c.ending;
    drone->ChangeNewState(c.ending);
    EXPECT_EQ(drone->nextEnemyState, c.expected);
    if (c.expected == EnemyState::Attack1) {
      EXPECT_EQ(drone->timeElapsed, 0);
    }
    if (c.ending == EnemyState::Attack1) {
      EXPECT_FALSE(drone->isMoving);
    }
  }
}

TEST_F(FliersTest, DroneShotLeavesTheMuzzleAimedAtTheHerosChest) {
  SetChapterFactors(1.5f, 1);
  MakeHero({0, -2});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("BulletDrone", 2);
  auto* drone = Frozen<DroneController>("Drone", {h.x + 5, h.y + 1.5f}, EnemyState::Attack1);
  ASSERT_NE(drone, nullptr);
  drone->Fire();
  GameObject* shot = FirstActive("BulletDrone");
  ASSERT_NE(shot, nullptr);
  auto* bullet = shot->GetComponent<BulletDrone>();
  EXPECT_FLOAT_EQ(bullet->m_dmg, drone->damage);
  Vec2 from = shot->transform().position();
  EXPECT_GT(from.y, drone->transform().position().y + 0.5f) << "fired from the hovering pod";
  // The target is one unit above the hero's position. The muzzle is more than 2 units above it, so
  // the shot slopes downwards.
  Vec2 aim = h + Vec2(0, 1) - from;
  aim = aim / aim.Length();
  ASSERT_NE(bullet->rig, nullptr);
  // The velocity is the unit direction times fireForce, so the speed does not depend on the
  // distance to the hero.
  EXPECT_NEAR(bullet->rig->velocity().x, aim.x * bullet->fireForce, 1e-3f);
  EXPECT_NEAR(bullet->rig->velocity().y, aim.y * bullet->fireForce, 1e-3f);
  EXPECT_NEAR(bullet->angle, std::atan2(aim.y, aim.x) * engine::runtime::kRad2Deg, 1e-2f);

  // Flying on, it reaches the hero and hurts it once.
  float before = hero->currentHealth;
  StepSeconds(2.0f);
  // Exactly one damage value is lost, so the bullet did not hurt again on later frames of contact.
  EXPECT_FLOAT_EQ(hero->currentHealth, before - drone->damage);
  EXPECT_FALSE(shot->activeSelf());

  // A muzzle exactly on the chest point leaves no direction. The result must be a zero vector, not
  // a division by a zero length.
  Vec3 none = DroneController::AimDirection(h + Vec2(0, 1), h);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

TEST_F(FliersTest, DroneFiresAtItsAttackEventAndFallsWhereItIsShotDown) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("BulletDrone", 2);
  FillPool("DmgPopup", 4);
  auto* drone = Spawn<DroneController>("Drone", {h.x + 4, h.y});
  ASSERT_NE(drone, nullptr);
  FinishSpawn(drone);
  drone->KillPath();
  drone->nextEnemyState = EnemyState::Attack1;
  Step();
  ASSERT_EQ(drone->currentEnemyState, EnemyState::Attack1);
  int frames = 0;
  // Counts frames from the step that applied the attack; 0.3 s is 18 frames, and the slack below
  // is a little over 3.
  while (frames < 120 && ActiveCount("BulletDrone") == 0) {
    Step();
    ++frames;
  }
  // The rig's "Fire" event is 0.3 s into the attack.
  EXPECT_NEAR(frames * kDt, 0.3f, 0.06f);

  drone->nextEnemyState = EnemyState::Run;
  // The run may not start on the next frame, so up to 120 frames are allowed for the drone to set
  // off.
  for (int i = 0; i < 120 && !drone->isMoving; ++i) Step();
  ASSERT_TRUE(drone->isMoving);
  drone->TakeDmg(drone->health + 10, Vec3(-1, 0, 0), true);
  // Checked before any step: the killing hit itself must end the path, not the dying state a frame
  // later.
  EXPECT_FALSE(PathRunning(drone));
  Vec2 at = drone->transform().position();
  Step(10);
  EXPECT_TRUE(drone->isDead);
  // The hit had a direction, yet neither a recoil nor the rest of the path may shift the falling
  // drone.
  EXPECT_EQ(drone->transform().position().x, at.x);
  EXPECT_EQ(drone->transform().position().y, at.y);
}

TEST_F(FliersTest, DeadDroneInDefenseStaysDeadUntilItLeaves) {
  SetChapterFactors(1, 1, FightMode::Defense);
  MakeHero({0, -1});
  FillPool("DmgPopup", 4);
  auto* drone = Spawn<DroneController>("Drone", {12, -1});
  ASSERT_NE(drone, nullptr);
  FinishSpawn(drone);
  drone->TakeDmg(drone->health + 1, Vec3(), true);
  for (int i = 0; i < 600 && drone->gameObject().activeSelf(); ++i) {
    Step();
    // The driver needs a frame to apply the death, so frames before isDead is set are passed over.
    if (drone->gameObject().activeSelf() && drone->isDead) {
      // Checked on every frame while the body remains, because a brief return to another state
      // would not show in a check at the end.
      ASSERT_EQ(drone->currentEnemyState, EnemyState::Dead);
    }
  }
  EXPECT_FALSE(drone->gameObject().activeSelf()) << "gone back to its pool";
}

// ---------------------------------------------------------------------------------------------
// Bomb thrower

TEST_F(FliersTest, ThrowerWanderTargetsAroundItselfWhenNearElseAroundTheHero) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  auto* bomber = Frozen<BombController>("Bomb", {h.x + 1, h.y}, EnemyState::Run);
  ASSERT_NE(bomber, nullptr);
  bomber->distanceMove = 0;  // no strike gets in the way
  for (Vec2 offset : {Vec2(1, 0), Vec2(12, 0.5f)}) {
    // Near or far is decided by the thrower's own minRange, so the expected centre follows that
    // setting.
    bool near = offset.Length() < bomber->minRange;
    for (int i = 0; i < 30; ++i) {
      bomber->transform().SetPosition(h + offset);
      // Makes the change timer due, so EnterRun picks a new target in each round instead of
      // keeping the last one.
      bomber->timeChangePoint = bomber->timeDelayChangePoint;
      bomber->EnterRun();
      Vec2 around = near ? h + offset : h;
      // The spread on x is 2 units around the thrower itself but 3 around the hero.
      EXPECT_LE(std::fabs(bomber->savePoint.x - around.x), (near ? 2.0f : 3.0f) + 1e-4f);
      EXPECT_LE(bomber->savePoint.y, EnemyBase::kBandTop);
      // The lower limit is the higher of the band's bottom and 3 below the centre. For a centre at
      // y -1 the two meet at -4.
      EXPECT_GE(bomber->savePoint.y, std::max(EnemyBase::kBandBottom, around.y - 3 - 1e-4f));
      EXPECT_GE(bomber->timeDelayChangePoint, 0.5f);
      EXPECT_LE(bomber->timeDelayChangePoint, 1.0f);
    }
  }
}

TEST_F(FliersTest, ThrowerAppliesItsOwnIdleTrigger) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  auto* bomber = Frozen<BombController>("Bomb", {h.x + 5, h.y}, EnemyState::Run);
  ASSERT_NE(bomber, nullptr);
  ASSERT_NE(bomber->m_animator, nullptr);
  bomber->nextEnemyState = EnemyState::Idle;
  // Disabling the component stops the frame loop from calling this, not a direct call, so a single
  // driver update can be checked.
  bomber->OnUpdate();
  // The thrower's idle flag is "Idle2". Each change has to set the new flag and clear the previous
  // one, or the animator would hold two states' flags at once.
  EXPECT_TRUE(bomber->m_animator->GetBool("Idle2"));
  EXPECT_FALSE(bomber->m_animator->GetBool("Run"));
  bomber->nextEnemyState = EnemyState::Attack1;
  bomber->OnUpdate();
  EXPECT_TRUE(bomber->m_animator->GetBool("Attack"));
  EXPECT_FALSE(bomber->m_animator->GetBool("Idle2"));
  EXPECT_TRUE(bomber->isAttack) << "the throw is committed once chosen";
}

TEST_F(FliersTest, ThrownBombShowsItsLandingMarkThenBurstsThereHurtingAHeroWhoStayed) {
  struct Case {
    const char* what;
    bool heroStays;
  } cases[] = {{"the hero stays", true}, {"the hero steps out", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetChapterFactors(1.2f, 1);
    if (!hero) MakeHero({0, -1});
    Vec2 h = HeroAt();
    FillPoolFromPrefab("BulletBomb", 2);
    FillPoolFromPrefab("EffectBulletBomb", 4);
    auto* bomber = Frozen<BombController>("Bomb", {h.x + 5, h.y}, EnemyState::Attack1);
    ASSERT_NE(bomber, nullptr);
    // Health is put back to a high value in each case, so the hero outlives the blasts and one
    // case cannot affect the next.
    hero->currentHealth = hero->maxHealth = 1000;
    hero->isCannotTakeDmg = false;
    // One call stores both targets: the first within 0.5 of the hero's x, the second within 1.0.
    bomber->Bomb_FX1();
    Vec3 target = bomber->posSavePlayer1;
    EXPECT_LE(std::fabs(target.x - h.x), 0.5f + 1e-5f);
    EXPECT_FLOAT_EQ(target.y, h.y);
    EXPECT_LE(std::fabs(bomber->posSavePlayer2.x - h.x), 1.0f + 1e-5f);
    BombLandingMark* mark = bomber->landingMark(0);
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->gameObject().activeInHierarchy());
    GameObject* bomb = FirstActive("BulletBomb");
    ASSERT_NE(bomb, nullptr);
    // Read right after the throw, so it is the whole flight time; the two waits below are measured
    // from it.
    const float flight = mark->timeLeft();
    EXPECT_GT(flight, 0.2f);
    if (!c.heroStays) {
      // Moved only after the throw, so the target is already fixed and the bomb must not follow.
      hero->transform().SetPosition({h.x - 8, h.y});
      // The transform was moved by hand, so physics has to be told before the blast looks for the
      // hero.
      engine::physics::Physics2D::SyncTransforms();
    }
    // While the bomb flies the mark stays on the landing point, whatever the thrower does.
    bomber->transform().SetPosition({h.x + 9, h.y + 1});
    StepSeconds(flight * 0.5f);
    EXPECT_NEAR(mark->transform().position().x, target.x, 1e-4f);
    EXPECT_NEAR(mark->transform().position().y, target.y, 1e-4f);
    EXPECT_GT(mark->progress(), 0.3f);
    EXPECT_LT(mark->progress(), 0.7f);
    // With the hero gone the bomb must still be in the air at half time; with the hero standing
    // there either state is accepted.
    EXPECT_TRUE(bomb->activeSelf() || c.heroStays);
    float before = hero->currentHealth;
    StepSeconds(flight * 0.5f + 0.3f);
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_FALSE(mark->gameObject().activeSelf());
    // The landing blast, placed where the bomb came down, carries the thrower's damage.
    bool found = false;
    for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
      if (obj->name() != "EffectBulletBomb" || !obj->activeInHierarchy()) continue;
      // Other blasts may be active too, so the landing one is picked out by lying within 0.05 of
      // the target.
      if (Vec2::Distance(obj->transform().position(), target.xy()) > 0.05f) continue;
      found = true;
      EXPECT_FLOAT_EQ(obj->GetComponent<BlastArea>()->damage, bomber->damage);
    }
    EXPECT_TRUE(found) << "a blast at the landing point";
    if (c.heroStays) {
      // An upper limit, not an equality, because a further blast may hurt the hero as well. The
      // small term only allows for float rounding.
      EXPECT_LT(hero->currentHealth, before - bomber->damage + 1e-3f) << "at least the landing blast";
    } else {
      EXPECT_FLOAT_EQ(hero->currentHealth, before);
    }
    bomber->gameObject().SetActive(false);
    hero->transform().SetPosition(h);
    engine::physics::Physics2D::SyncTransforms();
    // Lets leftover blasts run out before the next case looks for its own.
    StepSeconds(1.0f);
  }
}

TEST_F(FliersTest, SecondThrowWithoutAFirstInTheSameLifeGoesToTheLastStoredTarget) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("BulletBomb", 2);
  FillPoolFromPrefab("EffectBulletBomb", 4);
  auto* bomber = Frozen<BombController>("Bomb", {h.x + 5, h.y}, EnemyState::Attack1);
  ASSERT_NE(bomber, nullptr);
  const Vec3 stored(h.x - 3, h.y + 0.5f, 0);
  // Planted by hand because Bomb_FX1, which normally fills this target, is not called in this
  // test.
  bomber->posSavePlayer2 = stored;
  bomber->Bomb_FX2();
  EXPECT_EQ(bomber->posSavePlayer2.x, stored.x) << "not recomputed";
  GameObject* bomb = FirstActive("BulletBomb");
  ASSERT_NE(bomb, nullptr);
  for (int i = 0; i < 300 && bomb->activeSelf(); ++i) Step();
  // The bomb is inactive by now, but its transform still holds the place where it came down.
  EXPECT_NEAR(bomb->transform().position().x, stored.x, 1e-3f);
  EXPECT_NEAR(bomb->transform().position().y, stored.y, 1e-3f);
}

TEST_F(FliersTest, BombThatTouchesSomethingOnTheWayStillBurstsWhereItLands) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("BulletBomb", 2);
  FillPoolFromPrefab("EffectBulletBomb", 6);
  auto* bomber = Frozen<BombController>("Bomb", {h.x + 6, h.y}, EnemyState::Attack1);
  ASSERT_NE(bomber, nullptr);
  // The bomb flies from h.x + 6 to h.x - 4, so the sign at h.x + 1 stands exactly halfway.
  bomber->posSavePlayer2 = Vec3(h.x - 4, h.y, 0);  // short of nobody: the hero is not in the way
  // Far beyond the target, so that the sign is the only thing the bomb can touch.
  hero->transform().SetPosition({h.x - 20, h.y});
  engine::physics::Physics2D::SyncTransforms();
  bomber->Bomb_FX2();
  GameObject* bomb = FirstActive("BulletBomb");
  ASSERT_NE(bomb, nullptr);
  // A tall sign across the whole arc.
  MakeBox("Sign", 0, {h.x + 1, h.y + 2}, {0.3f, 8}, true);
  for (int i = 0; i < 300 && bomb->activeSelf(); ++i) Step();
  int bursts = 0;
  bool atLanding = false;
  for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
    if (obj->name() != "EffectBulletBomb" || !obj->activeInHierarchy()) continue;
    ++bursts;
    if (Vec2::Distance(obj->transform().position(), Vec2(h.x - 4, h.y)) < 0.05f) atLanding = true;
  }
  // Touching something sets off a blast but does not end the flight, so both bursts are still
  // active when the bomb is gone.
  EXPECT_EQ(bursts, 2) << "one where it touched the sign, one where it landed";
  EXPECT_TRUE(atLanding);
}

TEST_F(FliersTest, ShotDownThrowerSetsOffItsBeltBombsWithItsDamage) {
  SetChapterFactors(1.3f, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("EffectBulletBomb", 4);
  FillPool("DmgPopup", 4);
  // Not frozen: the belt goes off in the course of dying, which needs the driver and the animation
  // to run.
  auto* bomber = Spawn<BombController>("Bomb", {h.x + 8, h.y});
  ASSERT_NE(bomber, nullptr);
  FinishSpawn(bomber);
  bomber->TakeDmg(bomber->health + 1, Vec3(-1, 0, 0), true);
  int frames = 0;
  // Waits up to 3 s for both blasts, and the count of frames then shows how long the belt took.
  while (frames < 180 && ActiveCount("EffectBulletBomb") < 2) {
    Step();
    ++frames;
  }
  ASSERT_EQ(ActiveCount("EffectBulletBomb"), 2);
  EXPECT_GT(frames * kDt, 0.4f) << "the belt blinks before it goes";
  for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
    if (obj->name() != "EffectBulletBomb" || !obj->activeInHierarchy()) continue;
    EXPECT_FLOAT_EQ(obj->GetComponent<BlastArea>()->damage, bomber->damage);
    // The blasts belong to the belt, so they must go off close to the body.
    EXPECT_LT(Vec2::Distance(obj->transform().position(), bomber->transform().position()), 1.5f);
  }
}

TEST_F(FliersTest, ThrowerLobsBothBombsAtItsAttackEvents) {
  SetChapterFactors(1, 1);
  MakeHero({0, -1});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("BulletBomb", 4);
  FillPoolFromPrefab("EffectBulletBomb", 4);
  auto* bomber = Spawn<BombController>("Bomb", {h.x + 4, h.y});
  ASSERT_NE(bomber, nullptr);
  FinishSpawn(bomber);
  bomber->nextEnemyState = EnemyState::Attack1;
  Step();
  ASSERT_EQ(bomber->currentEnemyState, EnemyState::Attack1);
  // -1 means not seen yet; if a throw never happens, it stays and fails the timing check.
  float first = -1, second = -1;
  // Starts at 1 because the step above has already applied the attack, so frame * kDt is the time
  // since then.
  for (int frame = 1; frame <= 120 && second < 0; ++frame) {
    Step();
    int flying =
        bomber->landingMark(0)->gameObject().activeSelf() + bomber->landingMark(1)->gameObject().activeSelf();
    // A mark becoming active stands for a throw. The first is taken from either mark, the second
    // only from mark 1, so the order of the throws shows too.
    if (first < 0 && flying >= 1) first = frame * kDt;
    if (second < 0 && bomber->landingMark(1)->gameObject().activeSelf()) second = frame * kDt;
  }
  // The rig's events: 0.4 s and 0.8 s into the attack.
  EXPECT_NEAR(first, 0.4f, 0.06f);
  // 0.8 s is 48 frames, well inside the 120 the loop allows.
  EXPECT_NEAR(second, 0.8f, 0.06f);
}

}  // namespace
}  // namespace game::testing
