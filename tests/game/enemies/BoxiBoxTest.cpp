// The box monster on its real prefab: its entrance, the chase's choice of blows, the decisions
// when a timed state ends, the strikes' wind-ups and reach, the shut-crate stance, hits during a
// strike, and its death.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SilentDevice.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Image.h"
#include "game/core/SoundManager.h"
#include "game/enemies/bosses/BossesComponents.h"
#include "game/enemies/bosses/BoxiBoxController.h"
#include "game/ui/AbilitiesComponents.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSystem;
using engine::audio::ClipLibrary;
using engine::runtime::Random;
using engine::runtime::Time;

// Adds to the enemy world what this boss needs before it can spawn: registered components, filled
// pools, a health bar, and sound on a silent device. Tests then use the boss in one of two ways:
// Fighting leaves it running by itself, while Frozen stops it so that single methods can be
// called.
class BoxiBoxTest : public EnemyWorld {
 protected:
  static constexpr int kDefaultLayer = 0;
  engine::ui::Image* bossBar = nullptr;
  SoundManager* sound = nullptr;

  void SetUp() override {
    EnemyWorld::SetUp();
    RegisterBossesComponents();
    RegisterAbilitiesComponents();  // the death blast is the skill rocket's
    for (const char* name : {"BoxiBooHitAttack1", "BoxiBooHitAttack2", "SpiderHitAttack3", "EffectRocket"}) {
      FillPoolFromPrefab(name, 4);
    }
    FillPool("DmgPopup", 8);
    // Factors of 1 keep the numbers expected below, such as 9000 health, free of chapter scaling.
    SetChapterFactors(1, 1);
    // A fixed seed makes the random choices repeat from run to run, so the tolerances on counted
    // outcomes cannot fail by chance.
    Random::InitState(7);
    bossBar = GameObject::Create("BossBar")->AddComponent<engine::ui::Image>();
    manager->sliderHealthBoss = bossBar;
    // Silent audio with short stand-ins for the boss's clips, so every sound it plays is counted.
    ASSERT_TRUE(AudioSystem::Init(true, 16));
    ClipLibrary::Clear();
    for (const char* clip :
         {"HitObjectNotDestroy", "BoxiSlam", "BoxiCreak", "BoxiPunch", "BoxiQuake", "BoxiClang", "BoxiLid",
          "BoxBreak", "BossRoar", "BossLanding", "Scream", "BgBoss", "BgmIngame"}) {
      ClipLibrary::Register(clip, [] {
        AudioClip c;
        c.samples.assign(441, 100);
        return c;
      });
    }
    // Comes after the clips are registered, because the manager starts preparing the effects it
    // names as soon as it wakes.
    sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    pooling->SoundManager = sound;
  }

  // The world is torn down first, so its objects are gone before the audio device and the clips
  // they use.
  void TearDown() override {
    EnemyWorld::TearDown();
    AudioSystem::Shutdown();
    ClipLibrary::Clear();
  }

  // The count runs from the last ClearEvents, which includes the sounds of the entrance. Tests
  // therefore either expect those too or compare with a count taken earlier.
  static std::size_t Played(const char* clip) { return AudioSystem::Silent()->PlayCount(clip); }
  // Lets every effect channel finish, so the next sounds all find one.
  static void FreeChannels() { AudioSystem::Update(1.0f); }

  // A boss whose entrance is over: the Animator drives it from here.
  BoxiBoxController* Fighting(Vec2 at) {
    // A failed spawn returns null, which callers must check with ASSERT_NE before using the boss.
    auto* boss = Spawn<BoxiBoxController>("BoxiBoo", at);
    if (!boss) return nullptr;
    // The limit of 600 frames turns an entrance that never ends into a failed expectation instead
    // of a hang.
    for (int i = 0; i < 600 && !boss->isFighting(); ++i) Step();
    EXPECT_TRUE(boss->isFighting());
    return boss;
  }
  // As above, with its own step and Animator stopped, so its decisions can be driven by hand.
  BoxiBoxController* Frozen(Vec2 at, EnemyState state) {
    auto* boss = Fighting(at);
    if (!boss) return nullptr;
    // Both have to stop: either the boss's own step or its Animator could change the state between
    // two calls made by the test.
    boss->SetEnabled(false);
    boss->m_animator->SetEnabled(false);
    // The boss may have moved since it was spawned, so it is put back at the place the test asked
    // for.
    boss->transform().SetPosition(at);
    // Current and next state are made equal so that no change is left pending from the entrance.
    boss->currentEnemyState = boss->nextEnemyState = state;
    // Opens a frame of kDt, so that methods called by hand work with an ordinary frame time.
    Time::BeginFrame(kDt);
    return boss;
  }
  // Requests `state` of a fighting boss and lets its driver apply it.
  static void Request(BoxiBoxController* boss, EnemyState state) {
    // nextEnemyState is only a request; the boss's driver turns it into the current state during a
    // step, which is why one frame follows.
    boss->nextEnemyState = state;
    Step();
  }
  void MoveHero(Vec2 at) {
    hero->transform().SetPosition(at);
    // Hands the new position to physics at once; otherwise the next overlap could still be judged
    // at the old place.
    engine::physics::Physics2D::SyncTransforms();
  }
};

TEST_F(BoxiBoxTest, EntranceLandsRoarsAndOnlyThenCanBeHit) {
  MakeHero({0, -1.5f});
  auto* boss = Spawn<BoxiBoxController>("BoxiBoo", {8, -1.5f});
  ASSERT_NE(boss, nullptr);
  Step();
  // The boss stays on the default layer throughout its entrance and moves to the enemy layer only
  // once it is fighting, as checked at the end.
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer);
  EXPECT_FALSE(boss->m_animator->enabled());
  EXPECT_EQ(boss->FacingX(), 1) << "right of the hero, it faces left";
  EXPECT_FLOAT_EQ(boss->health, 9000);
  // The two colliders take turns: this one belongs to the open crate, the other to the shut one.
  EXPECT_TRUE(boss->colliderNormal->enabled());
  EXPECT_FALSE(boss->colliderDefense->enabled());
  EXPECT_EQ(sound->requestedMusic(), "BgBoss");
  // Long enough for the landing and its effects, yet short of the end of the entrance, so
  // isFighting must still be false below.
  StepSeconds(0.7f);
  EXPECT_EQ(ActiveCount("SpiderHitAttack3"), 1) << "the landing's dust";
  EXPECT_TRUE(boss->parShockWave->activeSelf());
  EXPECT_GE(Played("BossLanding"), 1u);
  EXPECT_FALSE(boss->isFighting());
  const float before = boss->health;
  for (int i = 0; i < 300 && !boss->isFighting(); ++i) Step();
  ASSERT_TRUE(boss->isFighting());
  EXPECT_EQ(Played("BossRoar"), 1u);
  EXPECT_FLOAT_EQ(boss->health, before);
  EXPECT_EQ(boss->gameObject().layer(), kEnemyLayer);
  EXPECT_TRUE(boss->m_animator->enabled());
}

TEST_F(BoxiBoxTest, ChaseStrikesOnlyWhenLevelClosePicksABlowAtOnceAndLeapsNowAndThenFartherOut) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen({1.5f, -1.5f}, EnemyState::Run);
  ASSERT_NE(boss, nullptr);
  struct Case {
    const char* what;
    Vec2 at;
    int hammers, swings, leaps;  // expected counts out of 400 frames, within the tolerance
  };
  // The counts are the chances times 400 frames: 0.4 gives 160 hammers, 0.6 gives 240 haymakers,
  // and 1 in 20 gives 20 leaps. The positions lie on both sides of each limit: a height difference
  // of 0.25 still allows a blow and 0.35 does not, while 3 away allows a leap and 5.5 does not.
  const Case cases[] = {
      {"1.5 away and level: a blow every frame, hammer 40%, haymaker 60%", {1.5f, -1.5f}, 160, 240, 0},
      {"1.5 away, 0.25 above: still level enough", {1.5f, -1.25f}, 160, 240, 0},
      {"3 away and level: a leap one frame in twenty", {3, -1.5f}, 0, 0, 20},
      {"1.5 away, 0.35 above: never", {1.5f, -1.15f}, 0, 0, 0},
      {"3 away, 0.35 below: never", {3, -1.85f}, 0, 0, 0},
      {"beyond the leap's reach: never", {5.5f, -1.5f}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int hammers = 0, swings = 0, leaps = 0, other = 0;
    for (int i = 0; i < 400; ++i) {
      // EnterRun walks the boss toward the hero, so without this the distance would shrink over
      // the 400 passes and leave the case being tested.
      boss->transform().SetPosition(c.at);
      // A choice made on the previous pass would otherwise still be there and be counted again.
      boss->nextEnemyState = EnemyState::Run;
      boss->EnterRun();
      hammers += boss->nextEnemyState == EnemyState::Attack1;
      swings += boss->nextEnemyState == EnemyState::Attack2;
      leaps += boss->nextEnemyState == EnemyState::Attack3;
      other += boss->nextEnemyState != EnemyState::Run && boss->nextEnemyState != EnemyState::Attack1 &&
               boss->nextEnemyState != EnemyState::Attack2 && boss->nextEnemyState != EnemyState::Attack3;
    }
    EXPECT_NEAR(hammers, c.hammers, 45) << c.what;
    EXPECT_NEAR(swings, c.swings, 45) << c.what;
    EXPECT_NEAR(leaps, c.leaps, 12) << c.what;
    EXPECT_EQ(other, 0) << c.what;
    if (c.hammers + c.swings > 0) {
      // The split between the two blows is random, but their sum is not, so it is checked without
      // a tolerance.
      EXPECT_EQ(hammers + swings, 400) << c.what << ": close and level, it never just walks";
    } else {
      EXPECT_EQ(hammers + swings, 0) << c.what;
    }
    if (c.leaps == 0) {
      // The tolerance of 12 above would let a few stray leaps through, so cases that allow none
      // are checked exactly.
      EXPECT_EQ(leaps, 0) << c.what;
    }
  }
  // The chase closes in on the hero.
  boss->transform().SetPosition({12, -1.5f});
  // At 12 away no strike can be chosen, so these calls do nothing but walk.
  for (int i = 0; i < 30; ++i) boss->EnterRun();
  EXPECT_LT(boss->transform().position().x, 12);
}

TEST_F(BoxiBoxTest, DecisionsWhenATimedStateEnds) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen({2, -1.5f}, EnemyState::Idle);
  ASSERT_NE(boss, nullptr);
  // ending is the state passed to ChangeNewState and current the one the boss is in; they differ
  // when the boss has already moved on. The hero stands at x 0 on the same row, so distance is
  // simply the boss's x.
  struct Case {
    EnemyState ending;
    EnemyState current;
    float distance;
    EnemyState expected;
    EnemyState currentAfter;
  };
  // At 1.5 the hero is close enough for a blow and at 3 he is not, so an ending Idle leads to
  // Attack1 or Run. Rows expecting Jump are those where the ending state decides nothing. In the
  // row with Hit ending while Run is current, Run is kept, because only a current Hit is
  // forgotten.
  const Case cases[] = {
      {EnemyState::Idle, EnemyState::Idle, 3, EnemyState::Run, EnemyState::Idle},
      {EnemyState::Idle, EnemyState::Idle, 1.5f, EnemyState::Attack1, EnemyState::Idle},
      {EnemyState::Run, EnemyState::Run, 1.5f, EnemyState::Attack1, EnemyState::Run},
      {EnemyState::Run, EnemyState::Run, 3, EnemyState::Idle, EnemyState::Run},
      // Ending a stagger first forgets it, so a request for the same state again is applied.
      {EnemyState::Hit, EnemyState::Hit, 1.5f, EnemyState::Attack1, EnemyState::Idle},
      {EnemyState::Hit, EnemyState::Hit, 3, EnemyState::Run, EnemyState::Idle},
      {EnemyState::Hit, EnemyState::Run, 3, EnemyState::Run, EnemyState::Run},
      {EnemyState::Attack1, EnemyState::Attack1, 3, EnemyState::Run, EnemyState::Attack1},
      {EnemyState::Attack2, EnemyState::Attack2, 1.5f, EnemyState::Idle, EnemyState::Attack2},
      {EnemyState::Attack3, EnemyState::Attack3, 2.5f, EnemyState::Run, EnemyState::Attack3},
      {EnemyState::IdleToDefense, EnemyState::IdleToDefense, 1.5f, EnemyState::DefenseToIdle,
       EnemyState::IdleToDefense},
      {EnemyState::DefenseToIdle, EnemyState::DefenseToIdle, 1.5f, EnemyState::Jump,
       EnemyState::DefenseToIdle},
      {EnemyState::Dead, EnemyState::Dead, 1.5f, EnemyState::Jump, EnemyState::Dead},
  };
  for (const Case& c : cases) {
    boss->transform().SetPosition({c.distance, -1.5f});
    boss->currentEnemyState = c.current;
    boss->nextEnemyState = EnemyState::Jump;  // "unchanged" leaves this
    boss->ChangeNewState(c.ending);
    EXPECT_EQ(boss->nextEnemyState, c.expected)
        << "ending " << static_cast<int>(c.ending) << " at " << c.distance;
    EXPECT_EQ(boss->currentEnemyState, c.currentAfter) << "ending " << static_cast<int>(c.ending);
  }
}

TEST_F(BoxiBoxTest, EachStrikeWindsUpThenHurtsAHeroInItsReachOnce) {
  MakeHero({0, -1.5f});
  struct Case {
    EnemyState strike;
    const char* sound;
    const char* effect;
    // The hero is checked shortly before and shortly after this moment. For the hammer at 0.8 that
    // is about 0.65 seconds, with no harm yet, and about 1.05, with the harm done.
    float lands;  // seconds after the request
  };
  const Case cases[] = {
      {EnemyState::Attack1, "BoxiSlam", "BoxiBooHitAttack1", 0.8f},
      {EnemyState::Attack2, "BoxiPunch", "BoxiBooHitAttack2", 0.7f},
      {EnemyState::Attack3, "BoxiQuake", "BoxiBooHitAttack2", 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.strike));
    // Each strike gets a boss of its own, and the previous one is switched off at the end of the
    // pass so that it cannot hurt the hero as well.
    auto* boss = Fighting({1.6f, -1.5f});
    ASSERT_NE(boss, nullptr);
    hero->currentHealth = hero->maxHealth;
    const float full = hero->currentHealth;
    FreeChannels();
    // The pulse count is shared and keeps growing, so only its change over the strike is checked.
    const int pulses = engine::platform::Haptics::pulseCount();
    const std::size_t screams = Played("Scream");
    Request(boss, c.strike);
    EXPECT_TRUE(boss->isUsingAttack);
    EXPECT_EQ(Played("BossLanding"), 2u) << "the entrance's landing, then the start of the strike";
    StepSeconds(c.lands - 0.15f);
    EXPECT_FLOAT_EQ(hero->currentHealth, full) << "no harm during the wind-up";
    EXPECT_EQ(ActiveCount(c.effect), 0);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(hero->currentHealth, full - boss->damage) << "hurt once as it lands";
    EXPECT_EQ(Played(c.sound), 1u);
    EXPECT_EQ(Played("Scream"), screams + 1);
    EXPECT_EQ(engine::platform::Haptics::pulseCount(), pulses + 1);
    EXPECT_GE(ActiveCount(c.effect), 1);
    // Leaves time for a second hit from the same strike to show, and for the state to end and
    // clear isUsingAttack.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(hero->currentHealth, full - boss->damage);
    EXPECT_FALSE(boss->isUsingAttack) << "the strike ended with its state";
    boss->gameObject().SetActive(false);
    // Clears the recorded plays, so the next boss's entrance and strike again add up to exactly
    // two landing sounds.
    AudioSystem::Silent()->ClearEvents();
  }
}

TEST_F(BoxiBoxTest, StrikesMissAHeroOutOfTheirReach) {
  MakeHero({0, -1.5f});
  // The strike methods are called directly on a stopped boss, so each case tests the reach of the
  // box alone, without wind-up or movement.
  auto* boss = Frozen({2, -1.5f}, EnemyState::Attack1);
  ASSERT_NE(boss, nullptr);
  boss->SetFacingX(1);  // facing the hero, who stands left of it
  struct Case {
    const char* what;
    void (BoxiBoxController::*strike)();
    Vec2 hero;
    bool hurt;
  };
  // The hammer and haymaker reach only forward, while the wave covers the row on both sides: from
  // the boss at x 2 it hits at -2.8 and at 6, but not at -4.2. Height matters for each of them; a
  // hero at -0.6 is 0.9 off the row at -1.5, and the wave misses him.
  const Case cases[] = {
      {"hammer, hero at the mark", &BoxiBoxController::ShakeAtk1, {0, -1.5f}, true},
      {"hammer, hero a step beyond the mark", &BoxiBoxController::ShakeAtk1, {-1.9f, -1.5f}, false},
      {"hammer, hero behind it", &BoxiBoxController::ShakeAtk1, {4, -1.5f}, false},
      {"hammer, hero a row above", &BoxiBoxController::ShakeAtk1, {0, -0.3f}, false},
      {"haymaker, hero close in front", &BoxiBoxController::ShakeAtk2, {1.0f, -1.5f}, true},
      {"haymaker, hero a row below", &BoxiBoxController::ShakeAtk2, {0.5f, -2.8f}, false},
      {"wave, hero far along the row", &BoxiBoxController::ShakeAtk3, {-2.8f, -1.5f}, true},
      {"wave, hero on the row behind it", &BoxiBoxController::ShakeAtk3, {6, -1.5f}, true},
      {"wave, hero a step off the row", &BoxiBoxController::ShakeAtk3, {0, -0.6f}, false},
      {"wave, hero past its reach", &BoxiBoxController::ShakeAtk3, {-4.2f, -1.5f}, false},
  };
  for (const Case& c : cases) {
    MoveHero(c.hero);
    hero->currentHealth = hero->maxHealth;
    const float full = hero->currentHealth;
    FreeChannels();
    (boss->*c.strike)();
    // Gives physics time to report the contact and the box time to close again, which the last
    // check of the pass requires.
    StepSeconds(0.3f);
    EXPECT_EQ(hero->currentHealth < full, c.hurt) << c.what;
    EXPECT_FALSE(boss->boxAttack1->activeSelf() || boss->boxAttack2->activeSelf() ||
                 boss->boxAttack3->activeSelf())
        << c.what << ": the box closes after its moment";
  }
}

TEST_F(BoxiBoxTest, TheStrikeUnderWayTellsWhereItsBoxWillOpenOnTheSideItFaces) {
  MakeHero({0, -1.5f});
  auto* boss = Frozen({6, -1.5f}, EnemyState::Idle);
  ASSERT_NE(boss, nullptr);
  Vec2 centre, size;
  EXPECT_FALSE(boss->StrikeBox(&centre, &size)) << "no strike runs";
  struct Case {
    EnemyState strike;
    void (BoxiBoxController::*land)();
    // A pointer to a data member, so one loop can look up the box that belongs to each strike.
    GameObject* BoxiBoxController::*box;
    float facing;
  };
  const Case cases[] = {
      {EnemyState::Attack1, &BoxiBoxController::ShakeAtk1, &BoxiBoxController::boxAttack1, 1},
      {EnemyState::Attack1, &BoxiBoxController::ShakeAtk1, &BoxiBoxController::boxAttack1, -1},
      {EnemyState::Attack2, &BoxiBoxController::ShakeAtk2, &BoxiBoxController::boxAttack2, -1},
      {EnemyState::Attack3, &BoxiBoxController::ShakeAtk3, &BoxiBoxController::boxAttack3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.strike) * 10 + static_cast<int>(c.facing));
    boss->SetFacingX(c.facing);
    boss->currentEnemyState = c.strike;
    // StrikeBox answers only while a strike is under way, so the state alone is not enough and the
    // flag has to be set by hand.
    boss->isUsingAttack = true;
    // Asked before the strike lands, because the answer must predict where the box will open. The
    // box's real position is compared with it afterwards.
    ASSERT_TRUE(boss->StrikeBox(&centre, &size));
    (boss->*c.land)();
    GameObject* open = boss->*c.box;
    ASSERT_TRUE(open->activeSelf());
    EXPECT_NEAR(open->transform().position().x, centre.x, 1e-4f);
    EXPECT_NEAR(open->transform().position().y, centre.y, 1e-4f);
    // The wave reaches to both sides, so its centre need not lie in front of the boss. For the
    // others, facing 1 means left, which puts the centre below the boss's x of 6.
    if (c.strike != EnemyState::Attack3) {
      EXPECT_EQ(centre.x<6, c.facing> 0) << "in front of it";
    }
    // Lets the box close first; otherwise the next case could find it still open from this one.
    StepSeconds(0.3f);
  }
  // The current state is still Attack3 here, so it is the cleared flag that makes StrikeBox
  // refuse.
  boss->isUsingAttack = false;
  EXPECT_FALSE(boss->StrikeBox(&centre, &size));
}

TEST_F(BoxiBoxTest, HitsOnTheShutCrateCostNothingRingTwiceAndKeepTheBarAtTheSameValue) {
  MakeHero({0, -1.5f});
  auto* boss = Fighting({6, -1.5f});
  ASSERT_NE(boss, nullptr);
  const std::size_t lids = Played("BoxiLid");
  FreeChannels();
  Request(boss, EnemyState::IdleToDefense);
  ASSERT_TRUE(boss->isDefense);
  EXPECT_FALSE(boss->colliderNormal->enabled());
  EXPECT_TRUE(boss->colliderDefense->enabled());
  EXPECT_EQ(Played("BoxiLid"), lids + 1);
  // A value below the full 9000 gives the bar a distinct target, 5000 / 9000 or about 0.556, which
  // neither a full nor an untouched bar would match.
  boss->health = 5000;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Every hit plays two sounds, and the manager drops an effect when all its channels are busy,
    // so they are freed before each hit.
    FreeChannels();
    // A deliberately wrong fill that the hit must overwrite. Without it, a bar that was never
    // refreshed could pass unnoticed.
    bossBar->SetFillAmount(0.123f);
    const std::size_t hits = Played("HitObjectNotDestroy"), clangs = Played("BoxiClang");
    boss->TakeDmg(250, Vec3(1, 0, 0), true);
    EXPECT_FLOAT_EQ(boss->health, 5000);
    EXPECT_FLOAT_EQ(bossBar->fillAmount(), 5000.0f / 9000.0f) << "the bar is refreshed, unchanged";
    EXPECT_EQ(Played("HitObjectNotDestroy"), hits + 1);
    EXPECT_EQ(Played("BoxiClang"), clangs + 1);
    EXPECT_EQ(ActiveCount("DmgPopup"), 0) << "no number pops";
    EXPECT_EQ(boss->nextEnemyState, EnemyState::IdleToDefense) << "no stagger";
    Step();
  }
  EXPECT_TRUE(boss->isDefense);
  // The stance lasts its random second at most, then the crate opens again.
  FreeChannels();
  // The loop ends as soon as the stance does; the 150 frames are only an upper limit, since its
  // length is random.
  for (int i = 0; i < 150 && boss->isDefense; ++i) Step();
  EXPECT_FALSE(boss->isDefense);
  EXPECT_EQ(boss->currentEnemyState, EnemyState::DefenseToIdle);
  EXPECT_TRUE(boss->colliderNormal->enabled());
  EXPECT_FALSE(boss->colliderDefense->enabled());
  EXPECT_EQ(Played("BoxiLid"), lids + 2);
  FreeChannels();
  boss->TakeDmg(250, Vec3(1, 0, 0), true);
  EXPECT_FLOAT_EQ(boss->health, 4750) << "open again, it takes damage";
}

TEST_F(BoxiBoxTest, AHitDuringAStrikeNeitherStaggersNorShutsTheCrateButABurstOtherwiseMay) {
  MakeHero({0, -1.5f});
  struct Case {
    bool striking;
    bool staggered;     // by the burst's first hit
    bool stanceRaised;  // by one of the burst's further hits (1 in 100 each)
  };
  for (const Case c : {Case{true, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(c.striking ? "during a strike" : "standing");
    // The boss is stopped, so nothing applies the states requested by the hits, and nextEnemyState
    // can be read directly after each one.
    auto* boss = Frozen({6, -1.5f}, c.striking ? EnemyState::Attack2 : EnemyState::Idle);
    ASSERT_NE(boss, nullptr);
    boss->isUsingAttack = c.striking;
    const float before = boss->health;
    boss->TakeDmg(1, Vec3(1, 0, 0), true);
    EXPECT_EQ(boss->nextEnemyState == EnemyState::Hit, c.staggered);
    bool raised = false;
    // At 1 in 100 for each hit, the chance that 600 hits never raise the stance is about 0.2
    // percent, and the fixed seed keeps the outcome the same. With 1 damage each, all the hits
    // together take at most 601 of 9000 health, so the boss cannot die in the loop.
    for (int i = 0; i < 600 && !raised; ++i) {
      boss->TakeDmg(1, Vec3(1, 0, 0), true);
      raised = boss->nextEnemyState == EnemyState::IdleToDefense;
    }
    EXPECT_EQ(raised, c.stanceRaised);
    EXPECT_FALSE(boss->isDefense) << "the stance starts only when the driver applies it";
    EXPECT_LT(boss->health, before) << "the hits do harm";
    EXPECT_EQ(boss->isUsingAttack, c.striking);
    boss->gameObject().SetActive(false);
  }
}

TEST_F(BoxiBoxTest, DeathSlowsTimeBlowsTheCrateApartDropsAndCountsOnceWhenTheBodyGoes) {
  MakeHero({0, -1.5f});
  // Starting from 2 makes a missing count show as 2, a single one as 1 and a double one as 0.
  manager->numberEnemySpawn = 2;
  // Each pool holds more than the boss drops, for example 20 against 14, so the counts below are
  // not limited by the pool size.
  FillPool("DropCoinBig", 20);
  FillPool("DropExpBig", 20);
  FillPool("DropGem", 10);
  auto* boss = Fighting({6, -1.5f});
  ASSERT_NE(boss, nullptr);
  // A half-filled bar makes the later refill to 1 visible.
  bossBar->SetFillAmount(0.5f);
  FreeChannels();
  boss->TakeDmg(boss->health + 1, Vec3(1, 0, 0), true);
  EXPECT_EQ(boss->nextEnemyState, EnemyState::Dead);
  // The layer changes within TakeDmg itself, before any step has applied the Dead state, so the
  // body stops being a target at once.
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer);
  // The table's drops for the kind: 14 of experience, 12 of coins, 6 gems.
  EXPECT_EQ(ActiveCount("DropExpBig"), 14);
  EXPECT_EQ(ActiveCount("DropCoinBig"), 12);
  EXPECT_EQ(ActiveCount("DropGem"), 6);
  EXPECT_EQ(sound->requestedMusic(), "BgmIngame");
  EXPECT_FLOAT_EQ(bossBar->fillAmount(), 1) << "the boss bar goes, refilled for the next boss";
  EXPECT_EQ(Played("BoxiCreak"), 1u);
  // The driver applies the requested Dead state in this frame, and only then is isDead set.
  Step();
  EXPECT_TRUE(boss->isDead);
  const float h = boss->health;
  boss->TakeDmg(100, Vec3(1, 0, 0), true);
  EXPECT_FLOAT_EQ(boss->health, h) << "hits on the dying boss are ignored";
  StepSeconds(0.35f);
  EXPECT_NEAR(Time::timeScale(), 0.2f, 0.02f);
  EXPECT_EQ(Played("BoxiCreak"), 2u) << "and again as time slows";
  FreeChannels();
  for (int i = 0; i < 240 && ActiveCount("EffectRocket") == 0; ++i) Step();
  EXPECT_EQ(ActiveCount("EffectRocket"), 1) << "the death blast";
  EXPECT_EQ(Played("BoxBreak"), 1u) << "the crate bursts as the blast goes off";
  int frames = 0;
  for (; frames < 600 && boss->gameObject().activeSelf(); ++frames) {
    // Checked on every frame the body is still there, because the enemy may be counted off only
    // when its body goes. It has to be an assertion, so that a failure does not repeat for up to
    // 600 frames.
    ASSERT_EQ(manager->numberEnemySpawn, 2) << "counted before the body was removed, frame " << frames;
    Step();
  }
  EXPECT_FALSE(boss->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(manager->numberEnemySpawn, 1);
  // Another 60 frames would reveal a second count made after the body was removed.
  Step(60);
  EXPECT_EQ(manager->numberEnemySpawn, 1);
}

}  // namespace
}  // namespace game::testing
