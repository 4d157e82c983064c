// The enemy base: stats on activation, the state driver, hits, the gauge and death.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGauge.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/creeps/JumboJoshController.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

// Runs a JumboJoshController through the behaviour it shares with other enemies: stats at
// activation, state changes, facing, hits, gauge, death and reuse. A state change has two stages:
// something writes nextEnemyState, and a later update makes it currentEnemyState, so tests step
// between a request and its effect. Some tests let the whole world step; others disable josh and
// call EnemyBase::OnUpdate by hand. The hero is made before the creep, whose facing depends on it.
class EnemyBaseTest : public EnemyWorld {
 protected:
  JumboJoshController* josh = nullptr;

  void SpawnJosh(Vec2 at = {5, 0}) {
    josh = Spawn<JumboJoshController>("JumboJosh", at);
    ASSERT_NE(josh, nullptr);
  }
  // A missing gauge gives -1, which lies outside the alpha range, so it cannot pass for a hidden
  // gauge at 0.
  float GaugeAlpha() const { return josh->skeletonGauge ? josh->skeletonGauge->alpha() : -1; }
};

TEST_F(EnemyBaseTest, ActivationTakesTheTableRowScaledByTheChapter) {
  // The first factor scales damage and the second health. They differ so that swapping them would
  // fail the checks below.
  SetChapterFactors(2.0f, 3.0f);
  MakeHero();
  SpawnJosh();
  const EnemyDataElement* row = manager->enemyData.GetDataEnemy(CreepID::JumboJosh);
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(josh->maxHealth, row->health * 3.0f);
  EXPECT_FLOAT_EQ(josh->health, row->health * 3.0f);
  EXPECT_FLOAT_EQ(josh->damage, row->damage * 2.0f);
  // Speed is not scaled by the chapter; it may lie up to half a unit either side of the row's
  // value, so only a range can be checked.
  EXPECT_GE(josh->speed, row->moveSpeed - 0.5f);
  EXPECT_LE(josh->speed, row->moveSpeed + 0.5f);
  EXPECT_EQ(josh->gameObject().layer(), kEnemyLayer);
  EXPECT_EQ(josh->FacingX(), 1);
  EXPECT_EQ(josh->currentEnemyState, EnemyState::Idle);
  EXPECT_FALSE(josh->isDead);
  EXPECT_FLOAT_EQ(GaugeAlpha(), 0);
  // The rig, its gauge child and the hit flash are all found.
  EXPECT_NE(josh->skeletonAnimation, nullptr);
  EXPECT_NE(josh->gauge, nullptr);
  EXPECT_NE(josh->hurtFlashEffect, nullptr);
  EXPECT_GE(josh->distanceMove, josh->minRange);
  EXPECT_LE(josh->distanceMove, josh->maxRange);
}

TEST_F(EnemyBaseTest, SpawnStateKeepsTheColliderOffUntilItEnds) {
  MakeHero();
  SpawnJosh();
  Step();
  ASSERT_NE(josh->collider2DBox, nullptr);
  EXPECT_FALSE(josh->collider2DBox->enabled());
  FinishSpawn(josh);
  EXPECT_TRUE(josh->collider2DBox->enabled());
}

TEST_F(EnemyBaseTest, FacesTheHeroAndKeepsItsFacingWhenLevelOnX) {
  MakeHero({0, 0});
  // Read back from the transform so that the level case below can use exactly the same float.
  float hx = hero->transform().position().x;
  SpawnJosh({hx - 4, 0});  // left of the hero: turns to face right
  Step();
  // The sign follows the creep's side of the hero: 4 units to the left gives -1, 3 units to the
  // right gives 1.
  EXPECT_EQ(josh->FacingX(), -1);
  EXPECT_LT(josh->skeletonAnimation->skeleton().scaleX, 0);
  josh->SetEnabled(false);                  // only the driver below moves nothing; facing is all it does here
  josh->transform().SetPosition({hx, -2});  // exactly level on x
  // The qualified call skips any override in the creep's own class, so only the base update runs.
  josh->EnemyBase::OnUpdate();
  // Level on x there is no side to choose. Staying at -1, not the 1 it had on activation, shows
  // the facing is kept and not reset.
  EXPECT_EQ(josh->FacingX(), -1);
  josh->transform().SetPosition({hx + 3, 0});
  josh->EnemyBase::OnUpdate();
  EXPECT_EQ(josh->FacingX(), 1);
  EXPECT_GT(josh->skeletonAnimation->skeleton().scaleX, 0);
}

TEST_F(EnemyBaseTest, IdleWithoutRequestsTogglesToRunAndBack) {
  MakeHero();
  SpawnJosh();
  // Requests come only from the toggle when the creep's own decisions are out of the way.
  josh->isAttack = false;
  josh->currentEnemyState = josh->nextEnemyState = EnemyState::Idle;
  josh->timeChangeState = 0;
  josh->SetEnabled(false);
  // Advances the clock and the base update without stepping the world. The cap of 1000 frames
  // makes a toggle that never comes fail the count instead of hanging the test.
  auto framesUntil = [this](EnemyState wanted) {
    int frames = 0;
    while (josh->nextEnemyState != wanted && frames < 1000) {
      engine::runtime::Time::BeginFrame(kDt);
      josh->EnemyBase::OnUpdate();
      ++frames;
    }
    return frames;
  };
  // One frame of slack, since summing 120 float steps may land just under or just over two
  // seconds.
  EXPECT_NEAR(framesUntil(EnemyState::Run), 120, 1);  // 2 s at 60 frames a second
  engine::runtime::Time::BeginFrame(kDt);
  josh->EnemyBase::OnUpdate();  // applies Run
  EXPECT_EQ(josh->currentEnemyState, EnemyState::Run);
  EXPECT_NEAR(framesUntil(EnemyState::Idle), 120, 1);
}

TEST_F(EnemyBaseTest, HitsPopNumbersFlashAndRecoilOncePerWindow) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  // Three hits follow, so four popups are enough even if none has gone back to the pool.
  FillPool("DmgPopup", 4);
  SpawnJosh({5, 0});
  FinishSpawn(josh);
  josh->SetEnabled(false);  // no own movement: only the recoil moves it
  float x0 = josh->transform().position().x;
  float h0 = josh->health;

  josh->TakeDmg(10, Vec3(1, 0, 0), true);
  EXPECT_FLOAT_EQ(josh->health, h0 - 10);
  EXPECT_TRUE(josh->isHitting);
  EXPECT_EQ(josh->nextEnemyState, EnemyState::Hit);
  EXPECT_TRUE(josh->hurtFlashEffect->flashing());
  EXPECT_EQ(ActiveCount("DmgPopup"), 1);
  GameObject* popup = FirstActive("DmgPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_NEAR(popup->transform().position().x, x0, 0.5f + 1e-4f);
  EXPECT_FLOAT_EQ(josh->gauge->fillPercent, josh->health / josh->maxHealth);
  EXPECT_FLOAT_EQ(GaugeAlpha(), 1);
  Step(3);  // 0.05 s: the recoil (0.01 s) is done
  EXPECT_NEAR(josh->transform().position().x, x0 + josh->recoilValue, 1e-4f);

  // The first recoil is over but its window is still open. The hit still counts and pops a number,
  // yet the creep must stay one recoilValue from x0, not two.
  josh->TakeDmg(10, Vec3(1, 0, 0), true);  // inside the 0.1 s window: no second recoil
  EXPECT_EQ(ActiveCount("DmgPopup"), 2);
  Step(2);
  EXPECT_NEAR(josh->transform().position().x, x0 + josh->recoilValue, 1e-4f);
  // This ends about 0.13 s after the second hit, so the window has closed whichever hit it is
  // counted from.
  StepSeconds(0.1f);
  EXPECT_FALSE(josh->isHitting);

  // A hit without a direction does not move it.
  float x1 = josh->transform().position().x;
  // The window is closed again, so only the zero direction can be what prevents a recoil here.
  josh->TakeDmg(1, Vec3(0, 0, 0), true);
  Step(3);
  EXPECT_FLOAT_EQ(josh->transform().position().x, x1);
}

TEST_F(EnemyBaseTest, GaugeShowsForTwoSecondsAfterTheLastHitThenFades) {
  MakeHero();
  SpawnJosh();
  FinishSpawn(josh);
  josh->TakeDmg(1, Vec3(), true);
  StepSeconds(1.0f);
  josh->TakeDmg(1, Vec3(), true);  // restarts the hold
  // 2.9 s after the first hit but 1.9 s after the second: a hold that was not restarted would
  // already be fading.
  StepSeconds(1.9f);
  EXPECT_FLOAT_EQ(GaugeAlpha(), 1);
  // Now 2.5 s after the last hit, partway through the fade; the next 0.6 s takes it to 3.1 s, when
  // it must be over.
  StepSeconds(0.6f);
  EXPECT_GT(GaugeAlpha(), 0);
  EXPECT_LT(GaugeAlpha(), 1);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(GaugeAlpha(), 0);
}

TEST_F(EnemyBaseTest, DeathBelowOneDropsCountsOnceAndReturnsToThePool) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  FillPool("DropCoinSmall", 8);
  FillPool("DropExpSmall", 8);
  SpawnJosh({6, 0});
  FinishSpawn(josh);
  manager->numberEnemySpawn = 5;
  josh->TakeDmg(josh->health - 1, Vec3(1, 0, 0), true);  // 1 left: still alive
  EXPECT_NE(josh->nextEnemyState, EnemyState::Dead);
  josh->TakeDmg(0.5f, Vec3(1, 0, 0), true);  // 0.5 < 1: dead
  EXPECT_EQ(josh->nextEnemyState, EnemyState::Dead);
  // The layer changes within the hit itself, before any frame runs, so the body stops counting as
  // an enemy at once.
  EXPECT_EQ(josh->gameObject().layer(), 0);
  // A drop may be coins or experience, so only the sum is checked.
  EXPECT_GT(ActiveCount("DropCoinSmall") + ActiveCount("DropExpSmall"), 0);

  Step(2);  // the driver fires "Die"; the dying state counts the kill at once
  EXPECT_TRUE(josh->isDead);
  EXPECT_EQ(manager->numberEnemySpawn, 4);
  float h = josh->health;
  josh->TakeDmg(50, Vec3(1, 0, 0), true);  // ignored
  EXPECT_FLOAT_EQ(josh->health, h);
  StepSeconds(0.5f);
  EXPECT_TRUE(josh->gameObject().activeSelf());
  StepSeconds(1.0f);
  EXPECT_FALSE(josh->gameObject().activeSelf());
  // The body leaving must not subtract a second time.
  EXPECT_EQ(manager->numberEnemySpawn, 4);
}

TEST_F(EnemyBaseTest, AKillingHitDuringASwingStillKills) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  SpawnJosh({1, 0});
  FinishSpawn(josh);
  josh->BeginAttack();  // a swing has started: requests wait for its end
  josh->TakeDmg(josh->health + 10, Vec3(1, 0, 0), true);
  Step(2);
  EXPECT_TRUE(josh->isDead);
  EXPECT_EQ(josh->currentEnemyState, EnemyState::Dead);
}

TEST_F(EnemyBaseTest, SniperKillsSetOffTheBombBlast) {
  MakeHero();
  FillPool("EffectBulletBomb", 2);
  SpawnJosh();
  FinishSpawn(josh);
  hero->indexGunUsing = 3;
  josh->TakeDmg(josh->health, Vec3(), true);
  EXPECT_EQ(ActiveCount("EffectBulletBomb"), 0);
  // Switching the object off and on starts a new life; the dead creep would ignore the second
  // killing hit.
  josh->gameObject().SetActive(false);
  josh->gameObject().SetActive(true);
  FinishSpawn(josh);
  hero->indexGunUsing = 4;
  josh->TakeDmg(josh->health, Vec3(), true);
  EXPECT_EQ(ActiveCount("EffectBulletBomb"), 1);
}

TEST_F(EnemyBaseTest, BossKillCountsOnlyWhenTheBodyGoes) {
  MakeHero();
  SpawnJosh();
  FinishSpawn(josh);
  // Changed after activation, so the stats stay those of the original row and only the handling of
  // the kill differs.
  josh->enemyID = CreepID::SpiderTrain;  // a boss kind on the same body
  manager->numberEnemySpawn = 3;
  josh->TakeDmg(josh->health, Vec3(), true);
  Step(2);
  EXPECT_TRUE(josh->isDead);
  EXPECT_EQ(manager->numberEnemySpawn, 3);
  StepSeconds(1.5f);
  EXPECT_FALSE(josh->gameObject().activeSelf());
  EXPECT_EQ(manager->numberEnemySpawn, 2);
}

TEST_F(EnemyBaseTest, WanderTargetsStayInTheWalkableBand) {
  MakeHero();
  SpawnJosh();
  struct Case {
    float y, expected;
  } cases[] = {{3, 1.1f}, {-6, -4}, {0.5f, 0.5f}, {1.1f, 1.1f}, {-4, -4}};
  for (const Case& c : cases) {
    Vec3 p = josh->ConvertPoint(Vec3(7, c.y, 0));
    EXPECT_FLOAT_EQ(p.y, c.expected) << c.y;
    EXPECT_FLOAT_EQ(p.x, 7);
  }
}

TEST_F(EnemyBaseTest, ReactivationStartsANewLife) {
  SetChapterFactors(1, 2);
  MakeHero();
  SpawnJosh();
  FinishSpawn(josh);
  josh->TakeDmg(josh->health, Vec3(), true);
  StepSeconds(1.5f);
  ASSERT_FALSE(josh->gameObject().activeSelf());
  josh->gameObject().SetActive(true);
  // Checked before any step, so the reset has to happen in the activation itself.
  EXPECT_FALSE(josh->isDead);
  EXPECT_FLOAT_EQ(josh->health, josh->maxHealth);
  EXPECT_EQ(josh->gameObject().layer(), kEnemyLayer);
  EXPECT_EQ(josh->currentEnemyState, EnemyState::Idle);
  Step();
  EXPECT_TRUE(josh->m_animator->GetCurrentAnimatorStateInfo().IsName("Spawn"));
}

}  // namespace
}  // namespace game::testing
