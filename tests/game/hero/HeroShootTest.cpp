// The AK: pacing, bursts from the pool, recoil; walking and facing.

#include <algorithm>
#include <vector>

#include "HeroTestSupport.h"
#include "game/core/FightMode.h"

namespace game::testing {
namespace {

// Drives the hero with a simulated stick and fire button, and checks when the AK fires, where its
// bullets go and how the hero moves and turns. Shooting tests fill the bullet pool before building
// the hero, then either wait out the shot interval or set timeElapsed to delayTime to make the
// first shot due at once. Results are read from the active bullets and from the hero's position
// and facing. The later tests cover targeting, defense mode and the locked state.
class HeroShootTest : public HeroWorld {
 protected:
  // Heights of the active bullets, lowest first.
  static std::vector<float> BulletHeights() {
    std::vector<float> ys;
    // Bullets waiting in the pool are inactive and are not found, so a pool of five can still
    // yield exactly three heights.
    for (auto* b : GameObject::FindObjectsOfType<BulletAKController>())
      ys.push_back(b->transform().position().y);
    std::sort(ys.begin(), ys.end());
    return ys;
  }
  // Keeps the two fields reciprocal: a speed of 2 means 0.5 s between shots, and 0.2 means 5 s.
  // The speed must not be zero.
  static void SetAttackSpeed(PlayerController& h, float speed) {
    h.attackSpeed = speed;
    h.delayTime = 1 / speed;
  }
};

TEST_F(HeroShootTest, HoldingFireShootsOncePerShotInterval) {
  FillBulletPool(20);
  PlayerController* hero = MakeHero();
  SetAttackSpeed(*hero, 2);
  HoldFire(true);
  StepSeconds(0.45f);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 0);  // the first shot of a press waits for the interval
  StepSeconds(0.1f);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 1);
  // Brings the total to 2.05 s, just past the fourth shot.
  StepSeconds(1.5f);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 4);  // at 0.5, 1.0, 1.5 and 2.0 s
}

TEST_F(HeroShootTest, ATapRightAfterAShotWaitsForTheRestOfTheInterval) {
  FillBulletPool(20);
  PlayerController* hero = MakeHero();
  SetAttackSpeed(*hero, 2);
  HoldFire(true);
  StepSeconds(0.55f);
  // The shot left at 0.5 s and the release comes at 0.55 s. The next is due at 1.0 s, so there is
  // still one bullet near 0.85 s and two near 1.1 s: letting go does not refill the timer.
  HoldFire(false);
  Step();
  HoldFire(true);
  StepSeconds(0.3f);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 1);
  StepSeconds(0.25f);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 2);
}

TEST_F(HeroShootTest, BulletsPerBurstFollowTheAbilityCounters) {
  struct Case {
    int multi, dbl, expected;
  };
  // The count is (multi + 1) x min(dbl + 1, 3). A double counter of 3 adds nothing over 2, and 2
  // with 1 gives 3 x 2 = 6.
  for (const Case c :
       {Case{0, 0, 1}, Case{0, 1, 2}, Case{0, 2, 3}, Case{0, 3, 3}, Case{2, 1, 6}, Case{1, 2, 6}}) {
    SCOPED_TRACE(::testing::Message() << "multi " << c.multi << " double " << c.dbl);
    TearDown();
    SetUp();
    FillBulletPool(20);
    PlayerController* hero = MakeHero();
    SetAttackSpeed(*hero, 0.5f);  // one burst in the window
    hero->abiMultiShoot = c.multi;
    hero->abiDoubleBullet = c.dbl;
    // Set after SetAttackSpeed, because the timer has to match the new two-second interval for the
    // burst to start at once.
    hero->timeElapsed = hero->delayTime;
    HoldFire(true);
    StepSeconds(0.25f);
    EXPECT_EQ(ActiveInPool("BulletAK47"), c.expected);
  }
}

TEST_F(HeroShootTest, ThreeBulletsAVolleyLeaveAtFixedOffsetsAndConvergeNearOneLine) {
  FillBulletPool(5);
  PlayerController* hero = MakeHero();
  hero->abiDoubleBullet = 2;
  hero->timeElapsed = hero->delayTime;
  const float shootY = hero->trnShootPoint->position().y;
  HoldFire(true);
  // Heights are read after a single step, while the tween has hardly moved the bullets from their
  // launch offsets.
  Step();
  std::vector<float> ys = BulletHeights();
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_NEAR(ys[1] - ys[0], 0.2f, 0.02f);
  EXPECT_NEAR(ys[2] - ys[1], 0.2f, 0.02f);
  EXPECT_NEAR(ys[1], shootY, 0.05f);
  HoldFire(false);
  StepSeconds(0.65f);
  ys = BulletHeights();
  ASSERT_EQ(ys.size(), 3u);
  // The tween ends on the aim line y* +- offset, with y* within 0.2 of the shoot height.
  EXPECT_NEAR(ys[1], shootY, 0.2f + 1e-3f);
  EXPECT_NEAR(ys[2] - ys[1], 0.2f, 1e-3f);
}

TEST_F(HeroShootTest, BulletsFlyAlongTheFacing) {
  FillBulletPool(4);
  PlayerController* hero = MakeHero();
  hero->SetFacingRight(false);
  hero->timeElapsed = hero->delayTime;
  const float x0 = hero->transform().position().x;
  HoldFire(true);
  StepSeconds(0.1f);
  auto bullets = GameObject::FindObjectsOfType<BulletAKController>();
  ASSERT_FALSE(bullets.empty());
  EXPECT_LT(bullets[0]->transform().position().x, x0 - 1);
  EXPECT_LT(bullets[0]->m_direction.x, 0);
  // This is the direction of fire; the recoil pushes the other way.
  EXPECT_FLOAT_EQ(hero->directionForceShoot.x, -1);
}

TEST_F(HeroShootTest, StandingStillAfterAShotRecoilsAgainstTheFacingForHalfASecond) {
  FillBulletPool(4);
  PlayerController* hero = MakeHero();
  // Five seconds between shots leave room for just one shot, and so one recoil, in the 1.5 s
  // observed.
  SetAttackSpeed(*hero, 0.2f);
  hero->timeElapsed = hero->delayTime;
  const float x0 = hero->transform().position().x;
  HoldFire(true);
  StepSeconds(1);
  const float pushed = x0 - hero->transform().position().x;
  // The push is speed times duration. The tolerance equals 0.05 s of pushing, to allow for whole
  // frames at either end.
  EXPECT_NEAR(pushed, hero->forceSpeed * hero->timeForceShoot, hero->forceSpeed * 0.05f);
  StepSeconds(0.5f);
  // The distance no longer grows, so the recoil has ended and does not start again while fire is
  // held.
  EXPECT_NEAR(x0 - hero->transform().position().x, pushed, 1e-4f);
}

TEST_F(HeroShootTest, MovingTheStickCancelsTheRecoil) {
  FillBulletPool(4);
  PlayerController* hero = MakeHero();
  SetAttackSpeed(*hero, 0.2f);
  hero->timeElapsed = hero->delayTime;
  HoldFire(true);
  Stick(0, 1);  // straight up: any push on x would come from the recoil
  const float x0 = hero->transform().position().x;
  StepSeconds(0.5f);
  EXPECT_NEAR(hero->transform().position().x, x0, 1e-4f);
  EXPECT_GT(hero->transform().position().y, -1.37f);
}

TEST_F(HeroShootTest, WalkingFollowsTheStickAtMoveSpeed) {
  PlayerController* hero = MakeHero();
  const Vec2 p0 = hero->transform().position();
  // The stick's components scale the speed directly. If the vector were normalised, x would reach
  // only about 0.89 of moveSpeed and miss the 3% tolerance.
  Stick(1, -0.5f);
  StepSeconds(1);
  const Vec2 p1 = hero->transform().position();
  EXPECT_NEAR(p1.x - p0.x, hero->moveSpeed, hero->moveSpeed * 0.03f);
  EXPECT_NEAR(p1.y - p0.y, -0.5f * hero->moveSpeed, hero->moveSpeed * 0.03f);
  EXPECT_TRUE(hero->IsFacingRight());
  Stick(-0.5f, 0);
  Step();
  EXPECT_FALSE(hero->IsFacingRight());
  Stick(0.02f, 0);  // inside the dead band: the facing stays
  Step();
  EXPECT_FALSE(hero->IsFacingRight());
}

TEST_F(HeroShootTest, TheFacingHoldsWithTheStickAtRestAndFireReleased) {
  PlayerController* hero = MakeHero();
  const Vec2 at = hero->transform().position();
  GameObject* enemy = MakeBox("Enemy", kEnemyLayer, at + Vec2{-1, 0.5f}, {0.8f, 1.2f}, true);
  // An enemy one unit to the left is not enough to turn the hero while there is no input.
  StepSeconds(0.2f);
  EXPECT_TRUE(hero->IsFacingRight());
  // Holding fire alone is enough to turn to it.
  HoldFire(true);
  Step(2);
  EXPECT_FALSE(hero->IsFacingRight());
  GameObject::Destroy(enemy);
}

TEST_F(HeroShootTest, ANearEnemyBeatsTheStickAFarOneDoesNot) {
  PlayerController* hero = MakeHero();
  const Vec2 at = hero->transform().position();
  // Inside the 2-unit radius on the left while the stick points right, so the two disagree about
  // the facing.
  GameObject* enemy = MakeBox("Enemy", kEnemyLayer, at + Vec2{-1.5f, 0}, {0.4f, 0.4f}, true);
  Stick(0.3f, 0);
  Step(2);
  EXPECT_FALSE(hero->IsFacingRight());
  ASSERT_EQ(hero->GetNearestEnemy(), enemy);
  // Walking on to the right leaves it beyond the 2-unit radius: the stick decides again.
  Stick(1, 0);
  // The hero must walk more than half a unit to bring the enemy from 1.5 units away to beyond 2.
  StepSeconds(0.3f);
  EXPECT_TRUE(hero->IsFacingRight());
  EXPECT_EQ(hero->GetNearestEnemy(), nullptr);
}

TEST_F(HeroShootTest, TheNearestOfSeveralEnemiesIsChosen) {
  PlayerController* hero = MakeHero();
  const Vec2 at = hero->transform().position();
  MakeBox("Far", kEnemyLayer, at + Vec2{1.6f, 0}, {0.4f, 0.4f}, true);
  GameObject* nearer = MakeBox("Near", kEnemyLayer, at + Vec2{-0.8f, 0}, {0.4f, 0.4f}, true);
  // The closest box of all, but not on the enemy layer, so the search must pass over it. The right
  // answer was also created after the farther enemy, so creation order would not pick it.
  MakeBox("NotAnEnemy", 0, at + Vec2{0.3f, 0}, {0.4f, 0.4f}, true);
  Step();
  EXPECT_EQ(hero->GetNearestEnemy(), nearer);
}

TEST_F(HeroShootTest, DefenseModeWalksTheDiagonalOnTheVerticalAxisOnly) {
  // Set before the hero is built, so that it starts out in this mode.
  pooling->fightMode = static_cast<int>(FightMode::Defense);
  PlayerController* hero = MakeHero();
  const Vec2 p0 = hero->transform().position();
  Stick(1, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(hero->transform().position(), p0);
  Stick(0, 1);
  StepSeconds(0.5f);
  const Vec2 d = hero->transform().position() - p0;
  EXPECT_GT(d.y, 1);
  // Pushing up moves the hero equally far up and left, along a 45 degree line, yet it keeps facing
  // right.
  EXPECT_NEAR(d.x, -d.y, 1e-4f);
  EXPECT_TRUE(hero->IsFacingRight());
}

TEST_F(HeroShootTest, LockedHeroIgnoresInput) {
  FillBulletPool(4);
  PlayerController* hero = MakeHero();
  hero->LockMove();
  const Vec2 p0 = hero->transform().position();
  Stick(1, 1);
  HoldFire(true);
  StepSeconds(1);
  EXPECT_EQ(hero->transform().position(), p0);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 0);
  // The stored input stays at zero although the stick is at (1, 1), so the lock works on the input
  // itself and not only on the movement.
  EXPECT_EQ(hero->input, Vec2(0, 0));
}

}  // namespace
}  // namespace game::testing
