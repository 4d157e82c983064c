// Damage, death, the one revive of a level and the win immunity.

#include "HeroTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/core/GameManager.h"

namespace game::testing {
namespace {

using engine::runtime::Time;

// Puts the hero through hits, death, revival and victory, and reads back its health, flags and
// animator. Tests that look at the animator build the hero with HeroWithAnimator; the others use
// MakeHero. The order of calls matters: a first death sets Revive to 1, then ReviveCharacter moves
// it to 2 or NotReviveCharacter to 0, and a death after a revival makes no new offer. The time
// scale is global, so tests that change it do so right around the steps it should affect.
class HeroDamageTest : public HeroWorld {
 protected:
  PlayerController* HeroWithAnimator() {
    GameObject* obj = GameObject::Create("Player");
    // Kept inactive while components are added, so the hero wakes with its animator already beside
    // it.
    obj->SetActive(false);
    obj->AddComponent<Controller2D>();
    obj->AddComponent<engine::anim::Animator>();
    auto* hero = obj->AddComponent<PlayerController>();
    obj->SetActive(true);
    Step();
    animator = obj->GetComponent<engine::anim::Animator>();
    return hero;
  }
  engine::anim::Animator* animator = nullptr;
};

TEST_F(HeroDamageTest, ARemainderBelowOneCountsAsDeath) {
  PlayerController* hero = MakeHero();
  hero->currentHealth = 10;
  hero->TakeDmg(9);
  EXPECT_FALSE(hero->isDead);
  EXPECT_FLOAT_EQ(hero->currentHealth, 1);
  hero->currentHealth = 10;
  // 10 - 9.5 leaves 0.5, which is below one: the hero dies and the health is set to 0, not left at
  // 0.5. The hit of 9 above leaves exactly 1 and is survived.
  hero->TakeDmg(9.5f);
  EXPECT_TRUE(hero->isDead);
  EXPECT_FLOAT_EQ(hero->currentHealth, 0);
  EXPECT_TRUE(hero->isFirstDead);
}

TEST_F(HeroDamageTest, HitsAreIgnoredWhileDeadImmuneOrNotANumber) {
  PlayerController* hero = MakeHero();
  const float full = hero->currentHealth;
  hero->isCannotTakeDmg = true;
  hero->TakeDmg(50);
  EXPECT_FLOAT_EQ(hero->currentHealth, full);
  hero->isCannotTakeDmg = false;
  // Subtracting NaN would turn the health into NaN, and since comparisons with it are false, no
  // later hit could be seen to kill.
  hero->TakeDmg(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(hero->currentHealth, full);
  hero->TakeDmg(full + 1);
  ASSERT_TRUE(hero->isDead);
  hero->TakeDmg(5);
  EXPECT_FLOAT_EQ(hero->currentHealth, 0);
}

TEST_F(HeroDamageTest, TheDeadHeroNeitherMovesNorShoots) {
  // With bullets available, a count of zero below means that no shot was tried, not that the pool
  // was empty.
  FillBulletPool(4);
  PlayerController* hero = MakeHero();
  hero->TakeDmg(hero->currentHealth);
  const Vec2 at = hero->transform().position();
  Stick(1, 0);
  HoldFire(true);
  StepSeconds(1);
  EXPECT_EQ(hero->transform().position(), at);
  EXPECT_EQ(ActiveInPool("BulletAK47"), 0);
}

TEST_F(HeroDamageTest, ReviveGivesHalfHealthAndTwoRealSecondsOfImmunity) {
  PlayerController* hero = HeroWithAnimator();
  ASSERT_TRUE(animator->runtimeAnimatorController());
  hero->TakeDmg(hero->maxHealth + 5);
  EXPECT_EQ(animator->GetInteger("Revive"), 1);
  // The revive panel pauses the game; its countdown and the immunity run in real time.
  Time::SetTimeScale(0);
  Step(10);
  Time::SetTimeScale(1);
  hero->ReviveCharacter();
  EXPECT_FALSE(hero->isDead);
  EXPECT_TRUE(hero->isCannotTakeDmg);
  EXPECT_FLOAT_EQ(hero->currentHealth, 0.5f * hero->maxHealth);
  EXPECT_EQ(animator->GetInteger("Revive"), 2);
  EXPECT_TRUE(hero->IsFacingRight());
  Time::SetTimeScale(0.1f);  // slow motion does not stretch the real-time immunity
  // At this scale only 0.19 s of game time passes. The immunity ending 0.2 s later, at 2.1 real
  // seconds, shows which clock it follows.
  StepSeconds(1.9f);
  hero->TakeDmg(10);
  EXPECT_FLOAT_EQ(hero->currentHealth, 0.5f * hero->maxHealth);
  StepSeconds(0.2f);
  EXPECT_FALSE(hero->isCannotTakeDmg);
  hero->TakeDmg(10);
  EXPECT_FLOAT_EQ(hero->currentHealth, 0.5f * hero->maxHealth - 10);
}

TEST_F(HeroDamageTest, ASecondDeathGoesStraightToTheDieState) {
  PlayerController* hero = HeroWithAnimator();
  hero->TakeDmg(hero->maxHealth + 5);
  hero->ReviveCharacter();
  // Waits out the two seconds of immunity; otherwise the second deadly hit would be ignored.
  StepSeconds(2.1f);
  hero->TakeDmg(hero->maxHealth + 5);
  EXPECT_TRUE(hero->isDead);
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Die"));
  EXPECT_EQ(animator->GetInteger("Revive"), 2);  // no new offer
}

TEST_F(HeroDamageTest, DecliningTheReviveEndsInTheDieState) {
  PlayerController* hero = HeroWithAnimator();
  hero->TakeDmg(hero->maxHealth + 5);
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Dying"));
  Time::SetTimeScale(0);
  // Must bring the time scale back to 1 by itself, as nothing else here undoes the pause.
  hero->NotReviveCharacter();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(animator->GetInteger("Revive"), 0);
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Die"));
  EXPECT_TRUE(hero->isDead);
}

TEST_F(HeroDamageTest, WinningMakesTheHeroImmuneUntilTheNextLevelStart) {
  PlayerController* hero = MakeHero();
  const float full = hero->currentHealth;
  GameManager::onWinGame.Invoke();
  hero->TakeDmg(40);
  EXPECT_FLOAT_EQ(hero->currentHealth, full);
  // Lifts the immunity that the win event switched on.
  hero->ResetState();
  Step();
  hero->TakeDmg(40);
  EXPECT_FLOAT_EQ(hero->currentHealth, full - 40);
}

TEST_F(HeroDamageTest, SlowMotionRunsDownToAFifthThenBackToOne) {
  PlayerController* hero = MakeHero();
  hero->DoSlowMotion();
  // The scale has to drop within the call itself, or the loop below would end with no frames
  // counted.
  EXPECT_LT(Time::timeScale(), 1);
  int frames = 0;
  // The cap ends the loop if the scale never recovers. The expected count is (1 - 0.2) / 0.005 =
  // 160.
  while (Time::timeScale() < 1 && frames < 400) {
    Step();
    ++frames;
  }
  // From 1 down to 0.2 in steps of 0.005, one a frame, then straight back.
  EXPECT_NEAR(frames, 160, 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace game::testing
