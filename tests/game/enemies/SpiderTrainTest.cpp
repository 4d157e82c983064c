// The train spider: its entrance, chase decisions, the bite, the rocket volley, the leap, hits,
// the coloured kinds' death and the plain kind's retreat and talk, on its real prefabs.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/Random.h"
#include "game/ally/CageRescueController.h"
#include "game/enemies/bosses/BossesComponents.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/SpiderTrainController.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "game/level/BossWarning.h"
#include "game/ui/FirstRunComponents.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

using engine::runtime::Random;

// Spawns the train spider from its real prefabs and checks its behaviour in two ways. Fighting
// steps the world until the entrance is over and leaves the boss running, for tests that follow a
// whole death or retreat. Frozen goes on from there and stops the boss's own step and Animator, so
// a test can set the state, the position and the cooldown and call a single decision or attack by
// hand. Rockets, marks and blasts come from the pools that SetUp fills, and the tests look them up
// by name. The time scale is global, so tests that slow or pause it also check or restore it.
class SpiderTrainTest : public EnemyWorld {
 protected:
  static constexpr int kDefaultLayer = 0;

  void SetUp() override {
    EnemyWorld::SetUp();
    // Component types are registered before the pools are filled, because loading a prefab has to
    // find the types it names.
    RegisterBossesComponents();
    RegisterFirstRunComponents();
    engine::io::ComponentRegistry::Register<BossWarning>("BossWarning");
    for (const char* name : {"SpiderRocket", "RocketWarning", "SpiderRocketExplosion", "SpiderHitAttack1",
                             "SpiderHitAttack3", "BossWarning", "SpiderTrainExplosionDead"}) {
      FillPoolFromPrefab(name, 4);
    }
    FillPool("DmgPopup", 8);
    SetChapterFactors(1, 1);
    // A fixed seed makes the random attack choices, and so the counts checked below, the same on
    // every run.
    Random::InitState(7);
  }

  // A boss whose entrance is over: the Animator drives it from here.
  SpiderTrainController* Fighting(const char* prefab, Vec2 at) {
    auto* boss = Spawn<SpiderTrainController>(prefab, at);
    if (!boss) return nullptr;
    // The limit of 600 frames turns an entrance that does not finish into a failed expectation
    // instead of an endless loop.
    for (int i = 0; i < 600 && !boss->isFighting(); ++i) Step();
    EXPECT_TRUE(boss->isFighting());
    return boss;
  }
  // As above, with its own step and Animator stopped, so its decisions can be driven by hand.
  SpiderTrainController* Frozen(const char* prefab, Vec2 at, EnemyState state) {
    auto* boss = Fighting(prefab, at);
    if (!boss) return nullptr;
    // This stops the boss's own step only. Step still runs the rest of the world, so rockets, hit
    // boxes and effects set off by hand play out as usual.
    boss->SetEnabled(false);
    if (boss->m_animator) boss->m_animator->SetEnabled(false);
    // Put back where the test asked for it, since the boss may have moved before it was stopped.
    boss->transform().SetPosition(at);
    // Both states are set alike so that no change of state is left pending from the fight.
    boss->currentEnemyState = boss->nextEnemyState = state;
    // Opens a frame of length kDt, so methods called by hand without a Step in between have a
    // frame time to work with.
    engine::runtime::Time::BeginFrame(kDt);
    return boss;
  }
  void MoveHero(Vec2 at) {
    hero->transform().SetPosition(at);
    engine::physics::Physics2D::SyncTransforms();
  }
};

TEST_F(SpiderTrainTest, EntranceCannotBeHitUntilTheRoarEndsThenTheAnimatorTakesOver) {
  MakeHero({0, -1.5f});
  auto* boss = Spawn<SpiderTrainController>("SpiderTrainGray", {8, -1.5f});
  ASSERT_NE(boss, nullptr);
  Step();
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer);
  EXPECT_FALSE(boss->m_animator->enabled());
  EXPECT_EQ(boss->FacingX(), 1) << "right of the hero, it faces left";
  EXPECT_FLOAT_EQ(boss->health, 5000);
  EXPECT_FLOAT_EQ(boss->maxHealth, 5000);
  // The landing of the drop-in kicks up its impact effect.
  StepSeconds(0.7f);
  // The pools are filled with inactive effects, so the count of active ones shows that the
  // landing, and nothing earlier, took one out.
  EXPECT_EQ(ActiveCount("SpiderHitAttack3"), 1);
  EXPECT_FALSE(boss->isFighting());
  // The roar fills the gap between the two checks: at 0.7 s the boss is not yet fighting, at 3.2 s
  // it is, and the layer and the Animator have to switch with it.
  StepSeconds(2.5f);
  EXPECT_TRUE(boss->isFighting());
  EXPECT_EQ(boss->gameObject().layer(), kEnemyLayer);
  EXPECT_TRUE(boss->m_animator->enabled());
}

TEST_F(SpiderTrainTest, ChaseBitesCloseAndVolleysOrLeapsAtRangeOnlyWhenLevelAndCooled) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen("SpiderTrainBlue", {2, -1.5f}, EnemyState::Run);
  ASSERT_NE(boss, nullptr);
  struct Case {
    const char* what;
    Vec2 at;
    bool cooled;
    // 160 is 40% of 400. At range the 400 frames split 70 to 30, which gives 280 volleys and 120
    // leaps. A row of zeros means the boss should stay in Run.
    int bites, volleys, leaps, idles;  // expected counts out of 400, within the tolerance
  };
  const Case cases[] = {
      {"close and level: a bite 40% of frames", {2, -1.5f}, true, 160, 0, 0, 0},
      {"at range, cooled: always a volley or a leap (30%)", {6, -1.5f}, true, 0, 280, 120, 0},
      {"at range, still cooling: idles", {6, -1.5f}, false, 0, 0, 0, 400},
      {"between bite and volley range: keeps running", {3.5f, -1.5f}, true, 0, 0, 0, 0},
      {"far beyond the volley: keeps running", {10, -1.5f}, true, 0, 0, 0, 0},
      {"not level with the hero: keeps running", {2, -0.3f}, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int bites = 0, volleys = 0, leaps = 0, idles = 0;
    for (int i = 0; i < 400; ++i) {
      // EnterRun moves the boss and may choose a state, so position, state and cooldown are set
      // again on every pass; otherwise the distance under test would drift.
      boss->transform().SetPosition(c.at);
      boss->nextEnemyState = EnemyState::Run;
      // Both values lie far from any cooldown, so the frame time that EnterRun adds cannot tip a
      // case over to the other side.
      boss->timeElapsed = c.cooled ? 100 : -100;
      boss->EnterRun();
      // A comparison adds 1 when true and 0 when false, so a frame that keeps running adds to none
      // of the four counts.
      bites += boss->nextEnemyState == EnemyState::Attack1;
      volleys += boss->nextEnemyState == EnemyState::Attack2;
      leaps += boss->nextEnemyState == EnemyState::Attack3;
      idles += boss->nextEnemyState == EnemyState::Idle;
    }
    // For a 40% chance over 400 tries the standard deviation is about 10, so a margin of 45 is
    // more than four of them and still tells 160 from 0 or 280.
    EXPECT_NEAR(bites, c.bites, 45) << c.what;
    EXPECT_NEAR(volleys, c.volleys, 45) << c.what;
    EXPECT_NEAR(leaps, c.leaps, 45) << c.what;
    EXPECT_EQ(idles, c.idles) << c.what;
    // The margin of 45 would also accept a few bites where none may occur, so an expected zero is
    // checked exactly.
    if (c.bites == 0) {
      EXPECT_EQ(bites, 0) << c.what;
    }
    if (c.volleys + c.leaps == 0) {
      EXPECT_EQ(volleys + leaps, 0) << c.what;
    }
  }
  // The chase closes in, and the cooldown, once passed, is never reset.
  boss->transform().SetPosition({12, -1.5f});
  boss->timeElapsed = 0;
  boss->cooldownAttack = 0.05f;
  for (int i = 0; i < 30; ++i) boss->EnterRun();
  EXPECT_LT(boss->transform().position().x, 12);
  // If the timer went back to 0 each time it passed the 0.05 s cooldown, it could not reach 0.4
  // within these 30 frames.
  EXPECT_GT(boss->timeElapsed, 0.4f);
}

TEST_F(SpiderTrainTest, DecisionsWhenATimedStateEnds) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen("SpiderTrainYellow", {2, -1.5f}, EnemyState::Idle);
  ASSERT_NE(boss, nullptr);
  struct Case {
    EnemyState ending;
    float distance;
    bool cooled;
    EnemyState expected;  // Attack2 stands for "a volley or a leap"
  };
  const Case cases[] = {
      {EnemyState::Idle, 6, true, EnemyState::Run},     {EnemyState::Idle, 3.5f, true, EnemyState::Attack1},
      {EnemyState::Run, 2, true, EnemyState::Attack1},  {EnemyState::Run, 6, true, EnemyState::Attack2},
      {EnemyState::Run, 6, false, EnemyState::Idle},    {EnemyState::Attack1, 5, true, EnemyState::Run},
      {EnemyState::Attack2, 3, true, EnemyState::Idle}, {EnemyState::Attack3, 4.5f, true, EnemyState::Run},
      {EnemyState::Hit, 6, true, EnemyState::Attack1},
  };
  for (const Case& c : cases) {
    // The hero stands at x 0 in the same row, so the x coordinate is the distance.
    boss->transform().SetPosition({c.distance, -1.5f});
    boss->timeElapsed = c.cooled ? 100 : -100;
    // Every case starts from Attack1. For the Hit case, at 6 units, that value is expected to be
    // there still afterwards.
    boss->nextEnemyState = EnemyState::Attack1;
    boss->ChangeNewState(c.ending);
    // Volley and leap are drawn at random at range, so a leap is counted as Attack2 to give the
    // table one fixed answer.
    EnemyState got = boss->nextEnemyState == EnemyState::Attack3 ? EnemyState::Attack2 : boss->nextEnemyState;
    EXPECT_EQ(got, c.expected) << "ending " << static_cast<int>(c.ending) << " at " << c.distance;
  }
  // The walkable band of this boss stops lower than the creeps'.
  EXPECT_FLOAT_EQ(boss->ConvertPoint(Vec3(1, 3, 0)).y, 0.45f);
  // Below the band y is raised to its lower edge, so -6 becomes -4; inside the band it is kept, so
  // -2 stays -2.
  EXPECT_FLOAT_EQ(boss->ConvertPoint(Vec3(1, -6, 0)).y, -4);
  EXPECT_FLOAT_EQ(boss->ConvertPoint(Vec3(1, -2, 0)).y, -2);
}

TEST_F(SpiderTrainTest, BiteHurtsOnlyInFrontAndOnlyAsItCloses) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen("SpiderTrainGray", {3, -1.5f}, EnemyState::Attack1);
  ASSERT_NE(boss, nullptr);
  // Facing 1 means left, and the boss stands at x 3 with the hero at 0, so he is in front of the
  // jaws.
  boss->SetFacingX(1);
  const float before = hero->currentHealth;
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before) << "no harm outside the bite's moment";
  // Called by hand because the stopped Animator does not trigger it; the half second before shows
  // that standing close does no harm by itself.
  boss->Attack1();
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage);
  EXPECT_GE(ActiveCount("SpiderHitAttack1"), 1);
  EXPECT_EQ(engine::platform::Haptics::pulseCount(), 1);
  StepSeconds(0.3f);
  EXPECT_FALSE(boss->boxAttack1->activeSelf()) << "the jaws close after the window";
  // Facing away, the same bite misses the hero behind it.
  boss->SetFacingX(-1);
  // One frame passes between the turn and the next bite.
  Step();
  boss->Attack1();
  StepSeconds(0.2f);
  // The total is the same as after the first bite, so this covers two things: the first bite hurt
  // once, and the second not at all.
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage);
}

TEST_F(SpiderTrainTest, EachRocketRisesThenFallsOnAWarnedMarkNearTheHero) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen("SpiderTrainBlue", {6, -1.5f}, EnemyState::Attack2);
  ASSERT_NE(boss, nullptr);
  boss->FireRocket(2);
  Step();
  GameObject* rocket = FirstActive("SpiderRocket");
  ASSERT_NE(rocket, nullptr);
  const float launchY = rocket->transform().position().y;
  // 90 degrees points the rocket straight up; after the turn it is -90, straight down.
  EXPECT_FLOAT_EQ(rocket->transform().rotation(), 90);
  StepSeconds(0.5f);
  EXPECT_GT(rocket->transform().position().y, launchY + 1);
  EXPECT_EQ(ActiveCount("RocketWarning"), 0);
  // About 1.05 s after launch the rocket has turned. The mark did not exist at 0.5 s, so it
  // appears somewhere between the two checks.
  StepSeconds(0.55f);
  GameObject* mark = FirstActive("RocketWarning");
  ASSERT_NE(mark, nullptr) << "the landing point is marked as the rocket turns to fall";
  // Copied now, because the mark belongs to a pool and may be gone or in use elsewhere when the
  // rocket lands.
  const Vec2 at = mark->transform().position();
  // The landing point is drawn within one unit of the hero, and the small extra allows for
  // rounding.
  EXPECT_LE((at - hero->transform().position()).Length(), 1.0f + 1e-4f);
  EXPECT_FLOAT_EQ(rocket->transform().rotation(), -90);
  EXPECT_FLOAT_EQ(rocket->transform().position().x, at.x);
  const float before = hero->currentHealth;
  StepSeconds(0.9f);
  EXPECT_FALSE(rocket->activeSelf());
  GameObject* blast = FirstActive("SpiderRocketExplosion");
  ASSERT_NE(blast, nullptr);
  EXPECT_LT((blast->transform().position() - at).Length(), 0.05f);
  EXPECT_FLOAT_EQ(blast->GetComponent<BlastArea>()->damage, boss->damage);
  // The mark may lie up to a unit away from him, so the blast has to reach at least that far for
  // this to hold.
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage) << "standing on the mark";
}

TEST_F(SpiderTrainTest, RocketsOfABossThatLeftLandWithoutABlast) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen("SpiderTrainGray", {6, -1.5f}, EnemyState::Attack2);
  ASSERT_NE(boss, nullptr);
  boss->FireRocket(1);
  boss->FireRocket(4);
  // At 1.2 s both rockets are past the turn and falling, so the boss leaves while they are already
  // on their way down.
  StepSeconds(1.2f);
  EXPECT_EQ(ActiveCount("SpiderRocket"), 2);
  // Deactivating the boss is how it leaves. The rockets must still finish their fall and go back,
  // but without setting off an explosion.
  boss->gameObject().SetActive(false);
  StepSeconds(1.0f);
  EXPECT_EQ(ActiveCount("SpiderRocket"), 0);
  EXPECT_EQ(ActiveCount("SpiderRocketExplosion"), 0);
}

TEST_F(SpiderTrainTest, LeapPassesShotsInTheAirLandsOnTheWarnedSpotAndHurtsThere) {
  // The hero's row differs from the boss's, -1.0 against -1.5, so the checks after Tele show that
  // it takes over y as well as x.
  MakeHero({0, -1.0f});
  auto* boss = Frozen("SpiderTrainYellow", {6, -1.5f}, EnemyState::Attack3);
  ASSERT_NE(boss, nullptr);
  // From here the test makes the calls of a leap itself, in order: off the enemy layer, over to
  // the hero's spot with a warning, back on the layer, then the blow.
  boss->NotTakeDmg();
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer) << "the hero's shots pass under it";
  boss->Tele();
  Step();
  EXPECT_FLOAT_EQ(boss->transform().position().x, 0);
  EXPECT_FLOAT_EQ(boss->transform().position().y, -1.0f);
  GameObject* warning = FirstActive("BossWarning");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->transform().position(), Vec2(0, -1.0f));
  boss->CanTakeDmg();
  EXPECT_EQ(boss->gameObject().layer(), kEnemyLayer);
  // The hero stayed on the mark.
  const float before = hero->currentHealth;
  boss->Attack3();
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage);
  EXPECT_GE(ActiveCount("SpiderHitAttack3"), 1);
  // Having stepped out of it, the next landing misses.
  StepSeconds(0.3f);
  // Moved only after another 0.3 s, to let the first landing's blow run out, and then five units
  // aside.
  MoveHero({-5, -1.0f});
  boss->Attack3();
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage);
}

TEST_F(SpiderTrainTest, HitsByKindWhoFightsOnWhoBreaksOffAndWhoDies) {
  MakeHero({0, -1.5f});
  struct Case {
    const char* prefab;
    float healthBefore;  // fraction of max
    float hit;           // fraction of max
    bool retreats, dies;
  };
  const Case cases[] = {
      {"SpiderTrainBlue", 0.2f, 0.1f, false, false},  // a coloured kind at 10% still fights
      {"SpiderTrain", 0.7f, 0.15f, false, false},     // above half: fights on
      {"SpiderTrain", 0.65f, 0.2f, true, false},      // to below half: breaks off
      {"SpiderTrain", 0.6f, 0.7f, false, true},       // from above half straight to below zero: dies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    auto* boss = Fighting(c.prefab, {6, -1.5f});
    ASSERT_NE(boss, nullptr);
    boss->health = boss->maxHealth * c.healthBefore;
    // The hit is a share of maxHealth, so the outcome is the difference of the two fractions: 0.7
    // - 0.15 leaves 0.55 and fights on, 0.65 - 0.2 leaves 0.45 and retreats.
    boss->TakeDmg(boss->maxHealth * c.hit, Vec3(1, 0, 0), true);
    EXPECT_EQ(boss->isRetreating(), c.retreats);
    EXPECT_EQ(boss->nextEnemyState == EnemyState::Dead, c.dies);
    // Retreat and death both take the boss off the enemy layer at once, within TakeDmg.
    EXPECT_EQ(boss->gameObject().layer() == kEnemyLayer, !c.retreats && !c.dies);
    // A retreat sets isDead immediately, while a killing hit only asks for the Dead state, so
    // right after the hit the flag is still false for a boss that dies.
    EXPECT_EQ(boss->isDead, c.retreats) << "the death is applied by the next frame's driver";
    if (c.retreats) {
      EXPECT_TRUE(hero->isLockMove);
      EXPECT_FALSE(boss->m_animator->enabled());
      // Further hits are ignored.
      const float h = boss->health;
      boss->TakeDmg(100, Vec3(1, 0, 0), true);
      EXPECT_FLOAT_EQ(boss->health, h);
    }
    boss->gameObject().SetActive(false);
    // The time scale outlives the boss object, so it is set back before the next case spawns its
    // own.
    engine::runtime::Time::SetTimeScale(1);
  }
  // The death test is "at most zero": half a point of health left is still alive.
  auto* boss = Fighting("SpiderTrainGray", {6, -1.5f});
  ASSERT_NE(boss, nullptr);
  boss->health = 10.5f;
  boss->TakeDmg(10, Vec3(), true);
  EXPECT_NE(boss->nextEnemyState, EnemyState::Dead);
  // 10.5 and 0.5 are exact in binary, so this hit brings health to exactly 0, the edge of the
  // test.
  boss->TakeDmg(0.5f, Vec3(), true);
  EXPECT_EQ(boss->nextEnemyState, EnemyState::Dead);
}

TEST_F(SpiderTrainTest, DeathSlowsTimeBlowsUpCountsOnceWhenTheBodyGoesAndDrops) {
  MakeHero({0, -1.5f});
  // Two enemies are counted, so that this kill leaves one and a second, mistaken count would show
  // as 0.
  manager->numberEnemySpawn = 2;
  FillPool("DropCoinSmall", 20);
  FillPool("DropExpSmall", 20);
  FillPool("DropGem", 10);
  auto* boss = Fighting("SpiderTrainGray", {6, -1.5f});
  ASSERT_NE(boss, nullptr);
  boss->TakeDmg(boss->health + 1, Vec3(1, 0, 0), true);
  // The drops are checked before any Step, so they have to come out of the killing hit itself.
  EXPECT_GT(ActiveCount("DropCoinSmall") + ActiveCount("DropExpSmall"), 0);
  Step();
  EXPECT_TRUE(boss->isDead);
  StepSeconds(0.35f);
  EXPECT_NEAR(engine::runtime::Time::timeScale(), 0.2f, 0.02f);
  // The blast of the death animation.
  for (int i = 0; i < 240 && ActiveCount("SpiderTrainExplosionDead") == 0; ++i) Step();
  EXPECT_EQ(ActiveCount("SpiderTrainExplosionDead"), 1);
  // Full speed again after about 160 frames of slow motion; the kill counts only as the body goes.
  int frames = 0;
  for (; frames < 600 && boss->gameObject().activeSelf(); ++frames) {
    // Checked before each Step while the body is still active, so a kill counted even one frame
    // early fails here with its frame number.
    ASSERT_EQ(manager->numberEnemySpawn, 2) << "counted before the body was removed, frame " << frames;
    Step();
  }
  EXPECT_FALSE(boss->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(engine::runtime::Time::timeScale(), 1);
  EXPECT_EQ(manager->numberEnemySpawn, 1);
  // Another second or so of frames, to show that the kill is not counted again.
  Step(60);
  EXPECT_EQ(manager->numberEnemySpawn, 1);
}

TEST_F(SpiderTrainTest, SlowMotionLeavesTheClockToAPauseAndNeverOutlivesTheBoss) {
  MakeHero({0, -1.5f});
  auto* boss = Fighting("SpiderTrainBlue", {6, -1.5f});
  ASSERT_NE(boss, nullptr);
  boss->DoSlowMotion();
  StepSeconds(0.4f);
  ASSERT_LT(engine::runtime::Time::timeScale(), 1);
  engine::runtime::Time::SetTimeScale(0);  // a panel pauses the game
  Step(30, kDt);
  // Thirty frames with the scale still at exactly 0 show that the running slow motion does not
  // write over the pause.
  EXPECT_EQ(engine::runtime::Time::timeScale(), 0);
  engine::runtime::Time::SetTimeScale(1);
  boss->DoSlowMotion();
  StepSeconds(0.4f);
  ASSERT_LT(engine::runtime::Time::timeScale(), 1);
  boss->gameObject().SetActive(false);
  // No Step comes between, so the deactivation itself has to restore the scale; a boss that is
  // gone has no later frame in which to do it.
  EXPECT_EQ(engine::runtime::Time::timeScale(), 1);
}

TEST_F(SpiderTrainTest, PlainKindRetreatsTalksLeavesAndEndsItsChapter) {
  MakeHero({0, -1.5f});
  manager->maxBigMapOpen = 2;
  // The boss is the one enemy counted, so its leaving takes the number to 0.
  manager->numberEnemySpawn = 1;
  GameObject* lock = GameObject::Create("Lock");
  manager->objLockInteractive = lock;
  lock->SetActive(false);
  // Starts off the retreat row, so reaching kRetreatY below shows that it walked there, while its
  // x has to stay 6.
  auto* boss = Fighting("SpiderTrain", {6, 0.3f});
  ASSERT_NE(boss, nullptr);
  // 60% of the health goes in one hit and 40% is left, below half but above zero, which means a
  // retreat and not a death.
  boss->TakeDmg(boss->maxHealth * 0.6f, Vec3(1, 0, 0), true);
  ASSERT_TRUE(boss->isRetreating());
  EXPECT_TRUE(lock->activeSelf());
  for (int i = 0; i < 400 && !boss->isTalking(); ++i) Step();
  ASSERT_TRUE(boss->isTalking());
  EXPECT_FLOAT_EQ(boss->transform().position().y, SpiderTrainController::kRetreatY);
  EXPECT_FLOAT_EQ(boss->transform().position().x, 6);
  bool bubble = false, text = false;
  for (int i = 0; i < 900 && boss->gameObject().activeSelf(); ++i) {
    Step();
    // The bubble and the text show for part of the scene only, so each flag stays set once its
    // object has been seen active.
    bubble = bubble || (boss->objTalk && boss->objTalk->activeSelf());
    text = text || (boss->objText && boss->objText->activeInHierarchy());
  }
  EXPECT_TRUE(bubble);
  EXPECT_TRUE(text);
  EXPECT_FALSE(boss->gameObject().activeSelf());
  EXPECT_EQ(manager->numberEnemySpawn, 0) << "leaving ends the chapter, with no drop";
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_FALSE(hero->isLockMove) << "the hero may move again once it leaps away";
}

TEST_F(SpiderTrainTest, OnTheTutorialLevelTheHeroWalksUpToTheCageAndSpeaksBeforeTheChapterEnds) {
  MakeHero({0, -1.5f});
  // This value selects the tutorial ending; the test before uses 2, where the boss's leaving ends
  // the chapter by itself.
  manager->maxBigMapOpen = 0;
  manager->numberEnemySpawn = 1;
  GameObject* cage = GameObject::Create("Cage");
  cage->transform().SetPosition({22, -2.0f});
  cage->AddComponent<CageRescueController>();
  auto* boss = Fighting("SpiderTrain", {6, -1.5f});
  ASSERT_NE(boss, nullptr);
  // Exactly half the health is left, and the boss is still expected to break off and leave.
  boss->TakeDmg(boss->maxHealth * 0.5f, Vec3(1, 0, 0), true);
  for (int i = 0; i < 1200 && boss->gameObject().activeSelf(); ++i) Step();
  ASSERT_FALSE(boss->gameObject().activeSelf());
  EXPECT_EQ(manager->numberEnemySpawn, 1) << "the hero's talk, not the boss, counts the chapter";
  // A second wait, for the hero's walk and talk, which go on after the boss object is inactive.
  for (int i = 0; i < 900 && manager->numberEnemySpawn > 0; ++i) Step();
  EXPECT_EQ(manager->numberEnemySpawn, 0);
  EXPECT_NEAR(hero->transform().position().x, 22 - SpiderTrainController::kTalkLeftOfCage, 0.05f);
  // He started in row -1.5, so ending at -2.0 shows that he walked to the cage's row as well as up
  // to its left side.
  EXPECT_NEAR(hero->transform().position().y, -2.0f, 0.05f);
}

}  // namespace
}  // namespace game::testing
