// The walking creeps: wander targets, idle and run decisions, defense walks, and their attacks.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/creeps/CaptainFiddleController.h"
#include "game/enemies/creeps/GreenController.h"
#include "game/enemies/creeps/JuanController.h"
#include "game/enemies/creeps/JumboJoshController.h"
#include "game/enemies/creeps/ToiletManController.h"
#include "game/enemies/projectiles/BulletGreen.h"
#include "game/enemies/projectiles/BulletJuanController.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace game::testing {
namespace {

// Checks creeps built from their prefabs in the small world of EnemyWorld. Where a single decision
// matters, Frozen stops the creep's own updates and the test calls its state methods and reads
// back the pending state, target or timer. Where timing matters, whole frames run through Step, so
// driver, Animator and physics act together. The tests share the hero and the manager, so MakeHero
// has to come before anything that reads the hero's position, and pools are filled before the
// shots, effects or drops that draw from them.
class CreepsTest : public EnemyWorld {
 protected:
  // Puts a creep where its decisions can be driven by hand: spawned, then frozen (its own
  // per-frame step and animation no longer run) in the given state.
  template <class T>
  T* Frozen(const char* prefab, Vec2 at, EnemyState state) {
    T* c = Spawn<T>(prefab, at);
    if (!c) return nullptr;
    // Has to run before the creep is disabled: the spawn state ends through stepped frames, and a
    // disabled creep would never get its collider back on.
    FinishSpawn(c);
    c->SetEnabled(false);
    if (c->m_animator) c->m_animator->SetEnabled(false);
    // Set again because the frames stepped during the spawn may have moved the creep off its mark.
    c->transform().SetPosition(at);
    // Both fields get the same value so that no state change is left pending from the spawn.
    c->currentEnemyState = c->nextEnemyState = state;
    // Opens a frame of kDt without running any updates, so methods called by hand see a known
    // delta time.
    engine::runtime::Time::BeginFrame(kDt);
    return c;
  }
  // Needs MakeHero first; the hero pointer is null until then.
  Vec2 HeroAt() const { return hero->transform().position(); }
};

TEST_F(CreepsTest, BrawlerTooCloseStepsAwayFromTheHero) {
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  auto* josh = Frozen<JumboJoshController>("JumboJosh", {h.x + 0.3f, h.y}, EnemyState::Run);
  ASSERT_NE(josh, nullptr);
  // Repeated because the target and the next delay are bounded rather than fixed; one pick would
  // say little about the limits.
  for (int i = 0; i < 20; ++i) {
    // Brings the timer up to the current delay, so this call picks a new point. The delay changes
    // with the picks, hence the reset on each pass.
    josh->timeChangePoint = josh->timeDelayChangePoint;
    josh->EnterRun();
    EXPECT_GE(josh->savePoint.x, h.x + 0.3f) << "steps to its own right";
    EXPECT_LE(josh->savePoint.x, h.x + 1.3f);
    EXPECT_LE(std::fabs(josh->savePoint.y - h.y), 1.0f + 1e-5f);
    EXPECT_GE(josh->timeDelayChangePoint, 0.5f);
    EXPECT_LE(josh->timeDelayChangePoint, 1.0f);
  }
  // Far from the hero the target is around the hero.
  josh->transform().SetPosition({h.x + 8, h.y});
  // The last pick left a new delay, so the timer has to be made due again for the new position to
  // count.
  josh->timeChangePoint = josh->timeDelayChangePoint;
  josh->EnterRun();
  EXPECT_LE(std::fabs(josh->savePoint.x - h.x), 1.0f + 1e-5f);
}

TEST_F(CreepsTest, WhileCoolingToiletManRunsButJumboJoshWaits) {
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  auto* josh = Frozen<JumboJoshController>("JumboJosh", {h.x + 1, h.y}, EnemyState::Idle);
  auto* toilet = Frozen<ToiletManController>("ToiletManCreep", {h.x + 1, h.y}, EnemyState::Idle);
  ASSERT_TRUE(josh && toilet);
  // The cast gives the list one element type. Both creeps are driven through the same base
  // pointer, yet have to decide differently.
  for (JumboJoshController* c : {static_cast<JumboJoshController*>(toilet), josh}) {
    c->cooldownAttack = 5;
    c->timeElapsed = 0;
    c->UpdateIdle();
  }
  EXPECT_EQ(toilet->nextEnemyState, EnemyState::Run);
  EXPECT_EQ(josh->nextEnemyState, EnemyState::Idle);
  // Cooled, in reach and level: both strike, and the cooldown starts over.
  for (JumboJoshController* c : {static_cast<JumboJoshController*>(toilet), josh}) {
    // The first half left Run pending on one of them; clearing it makes the Attack1 below a fresh
    // decision.
    c->nextEnemyState = EnemyState::Idle;
    // 10 elapsed against the cooldown of 5 set above, so the attack is due.
    c->timeElapsed = 10;
    c->UpdateIdle();
    EXPECT_EQ(c->nextEnemyState, EnemyState::Attack1);
    EXPECT_EQ(c->timeElapsed, 0);
  }
}

TEST_F(CreepsTest, GunnerLevelWithTheHeroFiresFromIdleAtAnyRangeButFromRunOnlyInRange) {
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  auto* juan = Frozen<JuanController>("Juan", {h.x + 10, h.y + 0.3f}, EnemyState::Idle);
  ASSERT_NE(juan, nullptr);
  // One more than the creep's own cooldown, so the test holds whatever value the prefab carries.
  juan->timeElapsed = juan->cooldownAttack + 1;
  juan->UpdateIdle();
  EXPECT_EQ(juan->nextEnemyState, EnemyState::Attack1);

  // Clears the Attack1 chosen from idle, which would otherwise still be pending and spoil the next
  // check.
  juan->currentEnemyState = juan->nextEnemyState = EnemyState::Run;
  juan->timeElapsed = juan->cooldownAttack + 1;
  juan->EnterRun();
  EXPECT_NE(juan->nextEnemyState, EnemyState::Attack1);
  EXPECT_LT(juan->transform().position().x, h.x + 10) << "closes in";

  // Placed from the creep's own distanceMove, half a unit inside it, so range is what differs from
  // the refused shot at 10.
  juan->transform().SetPosition({h.x + juan->distanceMove - 0.5f, h.y + 0.2f});
  juan->nextEnemyState = EnemyState::Run;
  juan->timeElapsed = juan->cooldownAttack + 1;
  juan->EnterRun();
  EXPECT_EQ(juan->nextEnemyState, EnemyState::Attack1);
}

TEST_F(CreepsTest, GunnerShotLeavesTheMuzzleTowardsItsFacing) {
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  // Two bullets for two shots: no frame is stepped in between, so the first is still in flight
  // when the second is drawn.
  FillPoolFromPrefab("BulletJuan", 2);
  auto* juan = Frozen<JuanController>("Juan", {h.x + 6, h.y}, EnemyState::Attack1);
  ASSERT_NE(juan, nullptr);
  juan->SetFacingX(1);
  juan->Fire();
  GameObject* shot = FirstActive("BulletJuan");
  ASSERT_NE(shot, nullptr);
  auto* bullet = shot->GetComponent<BulletJuanController>();
  EXPECT_FLOAT_EQ(bullet->m_dmg, juan->damage);
  ASSERT_NE(bullet->rig, nullptr);
  // A facing of 1 means left for these creeps, so the shot's x velocity is negative.
  EXPECT_FLOAT_EQ(bullet->rig->velocity().x, -bullet->fireForce);
  EXPECT_FLOAT_EQ(bullet->rig->velocity().y, 0);
  // From the rig's muzzle: ahead of the gunner and above its feet.
  EXPECT_LT(shot->transform().position().x, h.x + 6);
  EXPECT_GT(shot->transform().position().y, h.y + 0.3f);

  juan->SetFacingX(-1);
  juan->skeletonAnimation->Update();  // poses the turned skeleton, as the frame would
  juan->Fire();
  int right = 0;
  for (auto* b : GameObject::FindObjectsOfType<BulletJuanController>()) {
    // Skips the first shot, which still flies left; what remains has to be the one fired after the
    // turn.
    if (b->rig->velocity().x <= 0) continue;
    ++right;
    EXPECT_GT(b->transform().position().x, h.x + 6) << "from the muzzle on its right";
  }
  EXPECT_EQ(right, 1);
}

TEST_F(CreepsTest, InDefenseABrawlerAtTheWallAttacksEveryRunningFrame) {
  SetChapterFactors(1, 1, FightMode::Defense);
  MakeHero({-12, 0});
  auto* josh = Frozen<JumboJoshController>("JumboJosh", {0, 0}, EnemyState::Run);
  ASSERT_NE(josh, nullptr);
  // No wall yet: walks straight left.
  josh->EnterRun();
  // One frame of walking from x = 0: a speed of 3, for example, would end at -0.05.
  EXPECT_NEAR(josh->transform().position().x, -josh->speed * kDt, 1e-5f);
  MakeBox("Wall", kWallLayer, {-0.3f, 0}, {0.2f, 6}, true);
  // With 100 to wait and nothing elapsed, the cooldown cannot be what allows the attacks below.
  josh->cooldownAttack = 100;
  josh->timeElapsed = 0;
  for (int i = 0; i < 3; ++i) {
    // Withdraws the attack chosen on the previous pass, so every pass has to choose it anew.
    josh->nextEnemyState = EnemyState::Run;
    josh->EnterRun();
    EXPECT_EQ(josh->nextEnemyState, EnemyState::Attack1);
  }
  EXPECT_GT(josh->timeElapsed, 0) << "the cooldown is not restarted";
}

TEST_F(CreepsTest, AHitRightAfterAnAttackIsChosenNeitherCutsItShortNorLocksTheCreep) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  struct Case {
    const char* prefab;
    float dx;
  } cases[] = {{"JumboJosh", 1.0f}, {"Green", 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    // Not frozen, since the case depends on the driver and the Animator running in their real
    // frame order.
    auto* creep = Spawn<EnemyBase>(c.prefab, {h.x + c.dx, h.y});
    ASSERT_NE(creep, nullptr);
    FinishSpawn(creep);
    creep->cooldownAttack = 0;
    // Run frames until the driver applies Attack1, then hit it in the very next frame, before
    // the Animator has shown the attack.
    int guard = 0;
    while (creep->currentEnemyState != EnemyState::Attack1 && guard++ < 600) Step();
    ASSERT_EQ(creep->currentEnemyState, EnemyState::Attack1);
    creep->TakeDmg(1, Vec3(1, 0, 0), true);
    Step();
    EXPECT_TRUE(creep->m_animator->GetCurrentAnimatorStateInfo().IsName("Attack")) << "not cut short";
    creep->cooldownAttack = 100;  // no new attack afterwards
    StepSeconds(2.0f);
    EXPECT_NE(creep->currentEnemyState, EnemyState::Attack1);
    EXPECT_FALSE(creep->m_animator->GetCurrentAnimatorStateInfo().IsName("Attack"));
    // Still answers hits: the driver is not stuck behind a swing that has ended.
    creep->TakeDmg(1, Vec3(1, 0, 0), true);
    Step(2);
    EXPECT_EQ(creep->currentEnemyState, EnemyState::Hit);
    // Takes the first creep out of the world so it cannot disturb the second case.
    creep->gameObject().SetActive(false);
  }
}

TEST_F(CreepsTest, InDefenseTheSwingAtTheWallDamagesTheWall) {
  SetChapterFactors(1, 1, FightMode::Defense);
  manager->levelData.valueTakeDmg = 0.5f;
  // The hero stands 12 units from the creep, so the health lost below comes through the wall and
  // not from a direct hit.
  MakeHero({-12, 0});
  auto* josh = Frozen<JumboJoshController>("JumboJosh", {0, 0}, EnemyState::Attack1);
  ASSERT_NE(josh, nullptr);
  josh->SetFacingX(1);
  MakeBox("WallPiece", kWallLayer, {-0.9f, 0.6f}, {0.9f, 0.9f}, true);
  josh->BeginAttack();
  // Gives physics two frames to report the overlap between the attack box and the wall, which arms
  // the hit.
  Step(2);
  EXPECT_TRUE(josh->isHitAttack);
  float before = hero->currentHealth;
  josh->Attack();
  // The wall passes damage on scaled by valueTakeDmg: a swing of 10 would cost the hero 5.
  EXPECT_FLOAT_EQ(hero->currentHealth, before - josh->damage * 0.5f);
}

TEST_F(CreepsTest, InDefenseTheGunnersShotStopsAtTheWall) {
  SetChapterFactors(1, 1, FightMode::Defense);
  manager->levelData.valueTakeDmg = 1;
  MakeHero({-12, 0});
  FillPool("EffectBulletJuan", 4);
  MakeBox("WallPiece", kWallLayer, {-3, 0.8f}, {0.9f, 3}, true);
  std::string error;
  GameObject* obj = engine::io::Prefab::Instantiate("BulletJuan", nullptr, &error);
  ASSERT_NE(obj, nullptr) << error;
  obj->transform().SetPosition({0, 0.8f});
  // The bullet was moved by hand, so physics has to learn its new place before it is shot.
  engine::physics::Physics2D::SyncTransforms();
  auto* shot = obj->GetComponent<BulletJuanController>();
  float before = hero->currentHealth;
  shot->Shoot(Vec3(-1, 0, 0), 12);
  // 36 frames: long enough to reach the wall piece around x = -3, while the hero is at -12.
  StepSeconds(0.6f);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_LT(obj->transform().position().x, -2.0f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - 12);
}

TEST_F(CreepsTest, MeleeHitLandsAtTheEventEvenAfterTheHeroLeftTheBox) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  auto* josh = Spawn<JumboJoshController>("JumboJosh", {h.x + 1.0f, h.y});
  ASSERT_NE(josh, nullptr);
  FinishSpawn(josh);
  josh->SetEnabled(false);
  josh->m_animator->SetEnabled(false);
  josh->transform().SetPosition({h.x + 1.0f, h.y});
  josh->SetFacingX(1);
  josh->BeginAttack();
  ASSERT_NE(josh->boxAttack, nullptr);
  EXPECT_TRUE(josh->boxAttack->activeSelf());
  engine::physics::Physics2D::SyncTransforms();
  Step(2);
  EXPECT_TRUE(josh->isHitAttack) << "the box in front of it overlaps the hero";
  hero->transform().SetPosition({h.x - 10, h.y});  // the hero gets away before the event
  // Lets physics notice that the hero has left the box; the armed hit has to survive that.
  Step(2);
  float before = hero->currentHealth;
  josh->Attack();
  EXPECT_FLOAT_EQ(hero->currentHealth, before - josh->damage);
  EXPECT_FALSE(josh->isHitAttack);
  josh->Attack();  // nothing armed: no second hit
  EXPECT_FLOAT_EQ(hero->currentHealth, before - josh->damage);
  // Leaving the swing is what puts the attack box away; Attack itself just spends the armed hit.
  josh->ChangeNewState(EnemyState::Attack1);  // the swing ends
  EXPECT_FALSE(josh->isAttack);
  EXPECT_FALSE(josh->boxAttack->activeSelf());
}

TEST_F(CreepsTest, LobbedShotThatHitsTheHeroDoesNotBurstWhereItWouldHaveLanded) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("GreenBullet", 2);
  FillPool("EffectBulletJuan", 6);
  auto* green = Frozen<GreenController>("Green", {h.x + 4, h.y}, EnemyState::Attack1);
  ASSERT_NE(green, nullptr);
  float before = hero->currentHealth;
  green->Fire();
  // The landing point is fixed when firing, up to half a unit to either side of the hero and at
  // the hero's height.
  EXPECT_LE(std::fabs(green->posSavePlayer1.x - h.x), 0.5f + 1e-5f);
  EXPECT_FLOAT_EQ(green->posSavePlayer1.y, h.y);
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before - green->damage);
  EXPECT_EQ(ActiveCount("GreenBullet"), 0);
  EXPECT_EQ(ActiveCount("EffectBulletJuan"), 1) << "only the impact on the hero";
}

TEST_F(CreepsTest, LobbedShotThatMissesBurstsWhereItLands) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  FillPoolFromPrefab("GreenBullet", 2);
  FillPool("EffectBulletJuan", 6);
  auto* green = Frozen<GreenController>("Green", {h.x + 4, h.y}, EnemyState::Attack1);
  ASSERT_NE(green, nullptr);
  float before = hero->currentHealth;
  green->Fire2();
  // Kept before the flight so the burst can be compared with the point aimed at, not with where
  // the hero went.
  Vec3 target = green->posSavePlayer2;
  hero->transform().SetPosition({h.x - 20, h.y});  // dodged
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before);
  EXPECT_EQ(ActiveCount("GreenBullet"), 0);
  GameObject* burst = FirstActive("EffectBulletJuan");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->transform().position().x, target.x, 0.05f);
  EXPECT_NEAR(burst->transform().position().y, target.y, 0.05f);
}

TEST_F(CreepsTest, RunnerBlowsUpOnTheHeroOnceCountsAndDropsNothing) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  FillPool("CaptainFiddleExplosion", 2);
  // The drop pools are stocked so that finding no drops means none were asked for, not that the
  // pools were empty.
  FillPool("DropCoinSmall", 6);
  FillPool("DropExpSmall", 6);
  manager->numberEnemySpawn = 3;
  auto* runner = Spawn<CaptainFiddleController>("CaptainFiddle", {h.x + 3, h.y});
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->currentEnemyState, EnemyState::Run);
  float before = hero->currentHealth;
  // Ends as soon as the runner switches itself off, or after 300 frames (5 seconds) if it never
  // reaches the hero.
  for (int i = 0; i < 300 && runner->gameObject().activeSelf(); ++i) Step();
  EXPECT_FALSE(runner->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hero->currentHealth, before - runner->damage);
  // Down from 3 by exactly one: the explosion counts the runner as gone a single time.
  EXPECT_EQ(manager->numberEnemySpawn, 2);
  EXPECT_EQ(ActiveCount("CaptainFiddleExplosion"), 1);
  EXPECT_EQ(ActiveCount("DropCoinSmall") + ActiveCount("DropExpSmall"), 0);
}

TEST_F(CreepsTest, RunnerShotDownDiesAndDropsLikeAnyEnemy) {
  SetChapterFactors(1, 1);
  MakeHero({0, 0});
  Vec2 h = HeroAt();
  FillPool("DropCoinSmall", 6);
  FillPool("DropExpSmall", 6);
  manager->numberEnemySpawn = 3;
  auto* runner = Spawn<CaptainFiddleController>("CaptainFiddle", {h.x + 8, h.y});
  ASSERT_NE(runner, nullptr);
  Step();
  // Damage equal to its full health kills it in one hit, while it is still well short of the hero.
  runner->TakeDmg(runner->health, Vec3(1, 0, 0), true);
  Step(2);
  EXPECT_TRUE(runner->isDead);
  EXPECT_GT(ActiveCount("DropCoinSmall") + ActiveCount("DropExpSmall"), 0);
  EXPECT_EQ(manager->numberEnemySpawn, 2);
  float before = hero->currentHealth;
  runner->transform().SetPosition(HeroAt());  // its body still touches the hero while dying
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(hero->currentHealth, before);
  // Still 2 as after the shot: neither touching the hero nor the end of dying counts the runner
  // again.
  EXPECT_EQ(manager->numberEnemySpawn, 2);
  EXPECT_FALSE(runner->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
