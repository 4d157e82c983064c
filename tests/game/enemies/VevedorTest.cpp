// The toilet head: its entrance, the choice of attack by distance and row, the decisions after an
// attack, the twin lasers, the drops and the beam with their warnings, the beam's ticks, and its
// death, on its real prefab and animation controller.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/runtime/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/bosses/BossesComponents.h"
#include "game/enemies/bosses/LaserShoot.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/Skill3Vevedor.h"
#include "game/enemies/bosses/VedavezController.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

using engine::runtime::Random;

constexpr engine::runtime::Vec2 kHeroAt{0, -1.5f};

class VevedorTest : public EnemyWorld {
 protected:
  static constexpr int kDefaultLayer = 0;

  void SetUp() override {
    EnemyWorld::SetUp();
    RegisterBossesComponents();
    for (const char* name : {"RocketWarning", "VevedorAttack1Effect", "VevedorAttack2Bullet",
                             "VevedorAttack2Effect", "VevedorSmokeSkill2", "SpiderTrainExplosionDead"}) {
      FillPoolFromPrefab(name, 4);
    }
    FillPool("DmgPopup", 8);
    SetChapterFactors(1, 1);
    Random::InitState(11);
  }

  // A boss whose entrance is over: the Animator drives it from here.
  VedavezController* Fighting(Vec2 at) {
    auto* boss = Spawn<VedavezController>("Vevedor", at);
    if (!boss) return nullptr;
    for (int i = 0; i < 600 && !boss->isFighting(); ++i) Step();
    EXPECT_TRUE(boss->isFighting());
    return boss;
  }
  // As above, with its own step and Animator stopped, so its decisions can be driven by hand.
  VedavezController* Frozen(Vec2 at, EnemyState state) {
    auto* boss = Fighting(at);
    if (!boss) return nullptr;
    boss->SetEnabled(false);
    if (boss->m_animator) boss->m_animator->SetEnabled(false);
    boss->transform().SetPosition(at);
    boss->currentEnemyState = boss->nextEnemyState = state;
    engine::physics::Physics2D::SyncTransforms();
    engine::runtime::Time::BeginFrame(kDt);
    return boss;
  }
  void MoveHero(Vec2 at) {
    hero->transform().SetPosition(at);
    engine::physics::Physics2D::SyncTransforms();
  }
  static Vec2 Feet(const GameObject* obj) { return obj->transform().position(); }
};

TEST_F(VevedorTest, RisesOutOfTheStreetUnhittableThenTheAnimatorTakesOver) {
  MakeHero(kHeroAt);
  auto* boss = Spawn<VedavezController>("Vevedor", {9, -1.5f});
  ASSERT_NE(boss, nullptr);
  Step();
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer);
  EXPECT_FALSE(boss->m_animator->enabled());
  EXPECT_EQ(boss->FacingX(), 1) << "right of the hero, it faces left";
  EXPECT_FLOAT_EQ(boss->health, 14000);
  // The street bursts open under it while it rises, and closes once it stands.
  StepSeconds(0.5f);
  ASSERT_NE(boss->objSkill3LaserHit, nullptr);
  EXPECT_TRUE(boss->objSkill3LaserHit->activeSelf());
  EXPECT_FALSE(boss->isFighting());
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer) << "the hero's shots pass it while it rises";
  StepSeconds(2.2f);
  EXPECT_TRUE(boss->isFighting());
  EXPECT_FALSE(boss->objSkill3LaserHit->activeSelf());
  EXPECT_EQ(boss->gameObject().layer(), kEnemyLayer);
  EXPECT_TRUE(boss->m_animator->enabled());
}

TEST_F(VevedorTest, AttackChoiceByDistanceAndRow) {
  MakeHero(kHeroAt);
  auto* boss = Frozen({8, -1.5f}, EnemyState::Run);
  ASSERT_NE(boss, nullptr);
  struct Case {
    const char* what;
    float d, h;  // distance to the hero and rows apart
    bool cooled;
    int lasers, drops, beams, runs;  // expected per 3000 choices
  };
  const Case cases[] = {
      {"level at 8 units: 33/33/34", 8, 0.2f, true, 990, 990, 1020, 0},
      {"at 8 units a row off: lasers or drops", 8, 1.0f, true, 1500, 1500, 0, 0},
      {"exactly 10 units, level: still the near choice", 10, 0.2f, true, 990, 990, 1020, 0},
      {"12 units, level-ish: drops or the beam", 12, 1.0f, true, 0, 1500, 1500, 0},
      {"12 units and 2 rows off: always the drops", 12, 2.0f, true, 0, 3000, 0, 0},
      {"exactly 15 units, 2 rows off: drops", 15, 2.0f, true, 0, 3000, 0, 0},
      {"beyond 15: only runs", 15.5f, 0.2f, true, 0, 0, 0, 3000},
      {"near but still cooling: runs", 5, 0.2f, false, 0, 0, 0, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<EnemyState, int> got;
    const float dx = std::sqrt(c.d * c.d - c.h * c.h);
    boss->transform().SetPosition({kHeroAt.x + dx, kHeroAt.y + c.h});
    for (int i = 0; i < 3000; ++i) {
      boss->timeElapsed = c.cooled ? 100 : -100;
      ++got[boss->GetStateAttack()];
      // Choosing an attack restarts the cooldown; running leaves it be.
      if (c.runs == 0) {
        ASSERT_EQ(boss->timeElapsed, 0) << "cooldown not restarted";
      }
      if (c.runs == 3000) {
        ASSERT_NE(boss->timeElapsed, 0) << "cooldown restarted without an attack";
      }
    }
    EXPECT_NEAR(got[EnemyState::Attack1], c.lasers, 90);
    EXPECT_NEAR(got[EnemyState::Attack2], c.drops, 90);
    EXPECT_NEAR(got[EnemyState::Attack3], c.beams, 90);
    EXPECT_EQ(got[EnemyState::Run], c.runs);
    // An attack the table rules out never comes.
    EXPECT_EQ(got[EnemyState::Attack1] == 0, c.lasers == 0);
    EXPECT_EQ(got[EnemyState::Attack2] == 0, c.drops == 0);
    EXPECT_EQ(got[EnemyState::Attack3] == 0, c.beams == 0);
  }
}

TEST_F(VevedorTest, AfterAnAttackOrHopItIdlesRunsOrHopsAndFromIdleItChoosesAnAttack) {
  MakeHero(kHeroAt);
  auto* boss = Frozen({8, -1.5f}, EnemyState::Attack1);
  ASSERT_NE(boss, nullptr);
  for (EnemyState ending :
       {EnemyState::Attack1, EnemyState::Attack2, EnemyState::Attack3, EnemyState::Jump}) {
    std::map<EnemyState, int> got;
    for (int i = 0; i < 2000; ++i) {
      boss->nextEnemyState = EnemyState::Hit;
      boss->ChangeNewState(ending);
      ++got[boss->nextEnemyState];
    }
    SCOPED_TRACE(static_cast<int>(ending));
    EXPECT_NEAR(got[EnemyState::Idle], 400, 70);
    EXPECT_NEAR(got[EnemyState::Run], 1400, 90);
    EXPECT_NEAR(got[EnemyState::Jump], 200, 50);
    EXPECT_EQ(got[EnemyState::Idle] + got[EnemyState::Run] + got[EnemyState::Jump], 2000);
  }
  // Ending an idle or a run asks for the attack of the moment: none while cooling, one once cooled.
  boss->timeElapsed = -100;
  boss->ChangeNewState(EnemyState::Idle);
  EXPECT_EQ(boss->nextEnemyState, EnemyState::Run);
  boss->timeElapsed = 100;
  boss->transform().SetPosition({12, 0.45f});  // far and two rows up: the drops
  boss->ChangeNewState(EnemyState::Run);
  EXPECT_EQ(boss->nextEnemyState, EnemyState::Attack2);
  // The walkable band of this boss stops lower than the creeps'.
  EXPECT_FLOAT_EQ(boss->ConvertPoint(Vec3(1, 3, 0)).y, 0.45f);
  EXPECT_FLOAT_EQ(boss->ConvertPoint(Vec3(1, -6, 0)).y, -4);
}

TEST_F(VevedorTest, RunningWandersNearTheHeroAndAttacksOnceCooled) {
  MakeHero(kHeroAt);
  auto* boss = Frozen({14, -1.5f}, EnemyState::Run);
  ASSERT_NE(boss, nullptr);
  boss->timeElapsed = 0;
  boss->cooldownAttack = 0.5f;
  int frames = 0;
  for (; frames < 120 && boss->nextEnemyState == EnemyState::Run; ++frames) boss->EnterRun();
  // Far from the hero it heads for points around the hero, so it closes in.
  EXPECT_LT(boss->transform().position().x, 14);
  EXPECT_NEAR(frames, 30, 2) << "an attack is chosen the frame the half second of running is up";
  EXPECT_TRUE(boss->nextEnemyState == EnemyState::Attack1 || boss->nextEnemyState == EnemyState::Attack2 ||
              boss->nextEnemyState == EnemyState::Attack3);
  EXPECT_EQ(boss->timeElapsed, 0);
  // Close to the hero it wanders around itself, at most a step of its speed a frame.
  boss->transform().SetPosition({3, -1.5f});
  boss->timeElapsed = -100;
  for (int i = 0; i < 60; ++i) {
    const Vec2 before = boss->transform().position();
    boss->EnterRun();
    EXPECT_LE((boss->transform().position() - before).Length(), boss->speed * kDt + 1e-4f);
  }
  EXPECT_LT((boss->transform().position() - Vec2(3, -1.5f)).Length(), 4.0f);
}

TEST_F(VevedorTest, LasersFireFromTheirCannonsOntoTheMarksAndHurtOnlyThere) {
  MakeHero(kHeroAt);
  auto* boss = Frozen({8, -1.5f}, EnemyState::Attack1);
  ASSERT_NE(boss, nullptr);
  boss->Attack1Point1();
  Step();
  GameObject* mark = FirstActive("RocketWarning");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(Feet(mark), kHeroAt);
  const float before = hero->currentHealth;
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before) << "nothing before the shot";
  boss->Attack1Blue();
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage) << "standing on the mark";
  GameObject* blast = FirstActive("VevedorAttack1Effect");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(Feet(blast).x, kHeroAt.x, 1e-4f);
  // The beam runs from the blue muzzle to the mark: turned towards it, stretched to its length.
  ASSERT_TRUE(boss->objLaserBlue->activeSelf());
  const Vec2 from = boss->objLaserBlue->transform().position();
  const Vec2 d = kHeroAt - from;
  EXPECT_GT(from.y - boss->transform().position().y, 3.0f) << "fired from the cannon on the tank";
  EXPECT_NEAR(boss->objLaserBlue->transform().rotation(), std::atan2(d.y, d.x) * engine::runtime::kRad2Deg,
              0.01f);
  auto* laser = boss->objLaserBlue->GetComponent<LaserShoot>();
  ASSERT_NE(laser, nullptr);
  EXPECT_NEAR(laser->lengthScale(), d.Length() * 0.25f, 1e-3f);
  StepSeconds(0.4f);
  EXPECT_FALSE(boss->objLaserBlue->activeSelf()) << "the beam goes out after its time";
  EXPECT_FLOAT_EQ(laser->lengthScale(), 0);
  // The second aim moves a little from the first; a hero who walked off is not hurt by it.
  const Vec3 first = boss->posShoot;
  boss->Attack1Point2();
  EXPECT_LE(Vec2::Distance(Vec2(boss->posShoot.x, boss->posShoot.y), Vec2(first.x, first.y)), 0.5f + 1e-4f);
  MoveHero({-4, -1.5f});
  StepSeconds(0.7f);
  boss->Attack1Red();
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage);
  EXPECT_TRUE(boss->objLaserRed->activeSelf());
  EXPECT_NE(boss->objLaserRed->transform().position(), from) << "the red one fires from its own cannon";
}

TEST_F(VevedorTest, DropsFallFromTheSkyOnAWarnedMarkNearTheHeroAndCrackTheStreet) {
  MakeHero(kHeroAt);
  auto* boss = Frozen({8, -1.5f}, EnemyState::Attack2);
  ASSERT_NE(boss, nullptr);
  const float before = hero->currentHealth;
  boss->Ground_Crack2();
  EXPECT_TRUE(boss->objGround2->activeSelf()) << "the slam cracks the street in front of the boss";
  EXPECT_LT(boss->objGround2->transform().position().x, 8) << "in front, towards the hero";
  GameObject* mark = FirstActive("RocketWarning");
  GameObject* drop = FirstActive("VevedorAttack2Bullet");
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(drop, nullptr);
  const Vec2 at = Feet(mark);
  EXPECT_LE((at - kHeroAt).Length(), 0.5f + 1e-4f);
  EXPECT_NEAR(Feet(drop).y, at.y + VedavezController::kDropHeight, 1e-4f);
  EXPECT_EQ(ActiveCount("VevedorSmokeSkill2"), 1);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before) << "still falling";
  EXPECT_EQ(ActiveCount("VevedorAttack2Effect"), 0);
  StepSeconds(0.2f);
  EXPECT_FALSE(drop->activeSelf());
  GameObject* blast = FirstActive("VevedorAttack2Effect");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(Feet(blast).x, at.x, 1e-3f);
  EXPECT_FLOAT_EQ(blast->GetComponent<BlastArea>()->damage, boss->damage);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - boss->damage);
  // The mark's disc filled over exactly the fall, not the rockets' longer time.
  auto* warning = mark->GetComponent<RocketWarning>();
  EXPECT_LT(warning->age(), 0.75f);
  // A drop of a boss that has left lands without a blast.
  StepSeconds(1.0f);
  ASSERT_EQ(ActiveCount("VevedorAttack2Effect"), 0);
  boss->Ground_Crack1();
  boss->gameObject().SetActive(false);
  StepSeconds(0.6f);
  EXPECT_EQ(ActiveCount("VevedorAttack2Bullet"), 0);
  EXPECT_EQ(ActiveCount("VevedorAttack2Effect"), 0);
}

// Each of the three attacks, played by the real Animator: every blow is marked where it will land
// before it lands, by at least the time given.
TEST_F(VevedorTest, EveryBlowIsWarnedWhereItLandsBeforeItLands) {
  MakeHero(kHeroAt);
  struct Case {
    EnemyState attack;
    const char* blast;  // "" for the beam
    int blows;
    float lead;  // the least warning in seconds
  };
  const Case cases[] = {
      {EnemyState::Attack1, "VevedorAttack1Effect", 2, 0.65f},
      {EnemyState::Attack2, "VevedorAttack2Effect", 3, 0.38f},
      {EnemyState::Attack3, "", 1, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attack));
    auto* boss = Fighting({7, -1.5f});
    ASSERT_NE(boss, nullptr);
    boss->timeElapsed = -1000;  // no attack of its own choosing
    boss->nextEnemyState = c.attack;
    boss->OnUpdate();
    ASSERT_EQ(boss->currentEnemyState, c.attack);
    struct Seen {
      Vec2 at;
      int frame;
    };
    std::vector<Seen> marks, blows;
    std::vector<GameObject*> live;
    int aimFrame = -1;
    for (int f = 0; f < 300; ++f) {
      Step();
      for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
        if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
        const bool isMark = obj->name() == "RocketWarning";
        const bool isBlast = *c.blast && obj->name() == c.blast;
        if (!isMark && !isBlast) continue;
        if (std::find(live.begin(), live.end(), obj) != live.end()) continue;
        live.push_back(obj);
        // A blast's object stands at the middle of a hero on its mark.
        (isMark ? marks : blows).push_back({isMark ? Feet(obj) : Feet(obj) - Vec2(0, 0.7f), f});
      }
      live.erase(
          std::remove_if(live.begin(), live.end(), [](GameObject* o) { return !o->activeInHierarchy(); }),
          live.end());
      if (!*c.blast) {
        Skill3Vevedor* beam = boss->skill3Vevedor;
        if (aimFrame < 0 && beam->objAim->activeSelf()) aimFrame = f;
        if (beam->isArmed() && blows.empty()) blows.push_back({Vec2(beam->StripNear(), beam->RowY()), f});
      }
    }
    ASSERT_EQ(static_cast<int>(blows.size()), c.blows);
    for (const Seen& b : blows) {
      if (!*c.blast) {
        ASSERT_GE(aimFrame, 0) << "the beam's strip was never marked";
        EXPECT_GE((b.frame - aimFrame) * kDt, c.lead);
        continue;
      }
      const Seen* warned = nullptr;
      for (const Seen& m : marks) {
        if ((m.at - b.at).Length() < 0.01f && m.frame <= b.frame) warned = &m;
      }
      ASSERT_NE(warned, nullptr) << "a blow at " << b.at.x << "," << b.at.y << " without a mark";
      EXPECT_GE((b.frame - warned->frame) * kDt, c.lead);
    }
    boss->gameObject().SetActive(false);
  }
}

TEST_F(VevedorTest, BeamBurnsOnlyTheTicksSpentInsideTheStripItHasReached) {
  MakeHero(kHeroAt);
  struct Case {
    const char* what;
    Vec2 start;
    float leaveAfter;  // seconds, < 0: stays
    Vec2 leaveTo;
    float ticks;  // of the 20 in the beam's 2 s
  };
  const Case cases[] = {
      {"level, where the beam strikes first, for the whole beam: the full damage", {6.8f, -1.5f}, -1, {}, 20},
      {"steps off the row after half a second", {6.8f, -1.5f}, 0.5f, {6.8f, 0.3f}, 5},
      {"a row and a half off: untouched", {5, 0.0f}, -1, {}, 0},
      {"behind the boss: untouched", {11, -1.5f}, -1, {}, 0},
      {"near the strip's far end: burns from when the sweep reaches it", {-6, -1.5f}, -1, {}, 16},
  };
  auto* boss = Frozen({8, -1.5f}, EnemyState::Attack3);
  ASSERT_NE(boss, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveHero(c.start);
    hero->currentHealth = hero->maxHealth = 100000;
    Step();
    boss->Attack3();
    ASSERT_TRUE(boss->skill3Vevedor->isArmed());
    const float tick = boss->damage / 20;
    if (c.leaveAfter >= 0) {
      StepSeconds(c.leaveAfter);
      MoveHero(c.leaveTo);
    }
    StepSeconds(2.4f);
    EXPECT_FALSE(boss->skill3Vevedor->isArmed()) << "the beam ends after its 2 s";
    EXPECT_NEAR((100000 - hero->currentHealth) / tick, c.ticks, 1.01f);
    if (c.ticks == 0 || c.ticks == 20) {
      EXPECT_NEAR((100000 - hero->currentHealth) / tick, c.ticks, 0.01f);
    }
  }
}

TEST_F(VevedorTest, DeathSlowsTimeHidesTheBossBarBlowsUpDropsAndCountsOnce) {
  MakeHero(kHeroAt);
  manager->numberEnemySpawn = 2;
  manager->rectBossHP = engine::ui::RectTransform::Create("BossHP");
  FillPool("DropCoinBig", 20);
  FillPool("DropExpBig", 20);
  FillPool("DropGem", 20);
  auto* boss = Fighting({7, -1.5f});
  ASSERT_NE(boss, nullptr);
  // The death test is "at most zero": half a point left is still alive.
  boss->health = 10.5f;
  boss->TakeDmg(10, Vec3(), true);
  EXPECT_NE(boss->nextEnemyState, EnemyState::Dead);
  // A beam burning as it dies goes out with it.
  boss->Attack3();
  ASSERT_TRUE(boss->skill3Vevedor->isArmed());
  boss->TakeDmg(0.5f, Vec3(1, 0, 0), true);
  EXPECT_EQ(boss->nextEnemyState, EnemyState::Dead);
  EXPECT_FALSE(boss->skill3Vevedor->isArmed());
  EXPECT_EQ(boss->gameObject().layer(), kDefaultLayer);
  EXPECT_GT(ActiveCount("DropCoinBig") + ActiveCount("DropExpBig"), 0);
  Step();
  EXPECT_TRUE(boss->isDead);
  StepSeconds(0.4f);
  EXPECT_NEAR(engine::runtime::Time::timeScale(), 0.2f, 0.03f);
  EXPECT_NEAR(manager->rectBossHP->anchoredPosition().y, 250, 1) << "the boss bar slid away";
  for (int i = 0; i < 400 && ActiveCount("SpiderTrainExplosionDead") == 0; ++i) Step();
  EXPECT_EQ(ActiveCount("SpiderTrainExplosionDead"), 1);
  int frames = 0;
  for (; frames < 900 && boss->gameObject().activeSelf(); ++frames) {
    ASSERT_EQ(manager->numberEnemySpawn, 2) << "counted before the body was removed, frame " << frames;
    Step();
  }
  EXPECT_FALSE(boss->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(engine::runtime::Time::timeScale(), 1);
  EXPECT_EQ(manager->numberEnemySpawn, 1);
  Step(60);
  EXPECT_EQ(manager->numberEnemySpawn, 1);
}

}  // namespace
}  // namespace game::testing
