// The booster bar: countdowns that give the timed boosters back, one slot per kind.

#include "HeroTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObstacleType.h"
#include "game/ui/BoosterUIController.h"

namespace game::testing {
namespace {

// Drives the hero and the booster bar together through simulated time and checks that what the
// hero gains is handed back when a countdown ends. A pick goes to the hero first and then to the
// bar; each test then steps time and reads the hero's counters, the slots and the screen glow.
// Times are chosen around the three-second booster set in SetUp, so a changed duration shifts the
// expectations below.
class BoosterBarTest : public HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    hero = MakeHero();
    auto* canvas = engine::ui::Canvas::Create("Hud");
    bar = BoosterUIController::Create(*canvas->rectTransform());
    bar->timeBooster = 3;
  }
  // What a booster pickup does: the hero takes it, the bar starts its time.
  void Pick(int kind) {
    hero->IncreaseBooster(kind);
    bar->SetBooster(kind);
  }
  int ActiveSlots() const {
    int n = 0;
    // Counts the slot objects' own active flags, so it tells how many countdowns are displayed,
    // not which kinds.
    for (auto* slot : bar->listObjBooster) n += slot->activeSelf() ? 1 : 0;
    return n;
  }
  PlayerController* hero = nullptr;
  BoosterUIController* bar = nullptr;
};

TEST_F(BoosterBarTest, ABoosterRunsForItsTimeThenIsGivenBack) {
  const float base = hero->damage;
  Pick(static_cast<int>(ObstacleType::Fridge));
  Step();
  EXPECT_EQ(hero->boostX2Damage, 1);
  EXPECT_GT(hero->damage, base);
  EXPECT_TRUE(bar->listObjBooster[0]->activeSelf());
  EXPECT_TRUE(bar->objGlowScreen->gameObject().activeSelf());
  StepSeconds(1.5f);
  EXPECT_NEAR(bar->listImgBooster[0]->fillAmount(), 0.5f, 0.02f);
  // 1.5 + 1.6 = 3.1 seconds in all, just past the three-second booster.
  StepSeconds(1.6f);
  EXPECT_EQ(hero->boostX2Damage, 0);
  EXPECT_FLOAT_EQ(hero->damage, base);
  // -1 is the value an idle slot holds once its booster has been given back.
  EXPECT_EQ(bar->listIntBooster[0], -1);
  EXPECT_FALSE(bar->listObjBooster[0]->activeSelf());
  EXPECT_FALSE(bar->objGlowScreen->gameObject().activeSelf());
}

TEST_F(BoosterBarTest, PickingTheSameKindAgainRestartsTheTimeWithoutStacking) {
  const float base = hero->damage;
  Pick(static_cast<int>(ObstacleType::Fridge));
  StepSeconds(2);
  Pick(static_cast<int>(ObstacleType::Fridge));
  Step();
  // Two picks still leave the counter at 1, so the single give-back at the end is enough to
  // restore the base damage.
  EXPECT_EQ(hero->boostX2Damage, 1);
  EXPECT_EQ(ActiveSlots(), 1);
  StepSeconds(2.5f);  // past the first pick's end
  EXPECT_EQ(hero->boostX2Damage, 1);
  EXPECT_GT(hero->damage, base);
  // The second pick came at 2 seconds, so its time ends at 5; this step reaches about 5.1.
  StepSeconds(0.6f);
  EXPECT_EQ(hero->boostX2Damage, 0);
  EXPECT_FLOAT_EQ(hero->damage, base);
}

TEST_F(BoosterBarTest, KindsRunSideBySideAndTheGlowFollowsTheLatest) {
  Pick(static_cast<int>(ObstacleType::Fridge));
  StepSeconds(1);
  Pick(static_cast<int>(ObstacleType::Payphone));
  Step();
  EXPECT_EQ(ActiveSlots(), 2);
  EXPECT_EQ(bar->lastestBooster, 1);
  ASSERT_NE(hero->skeletonGhostPlayer, nullptr);
  EXPECT_TRUE(hero->skeletonGhostPlayer->ghostingEnabled);
  StepSeconds(2.1f);  // the damage booster ends; the glow belongs to the speed booster
  EXPECT_EQ(hero->boostX2Damage, 0);
  EXPECT_EQ(hero->boostX2MovementSpeed, 1);
  EXPECT_TRUE(bar->objGlowScreen->gameObject().activeSelf());
  // The speed booster began at 1 second and ends at 4; this brings the total to about 4.1.
  StepSeconds(1);
  EXPECT_EQ(hero->boostX2MovementSpeed, 0);
  EXPECT_FALSE(hero->skeletonGhostPlayer->ghostingEnabled);
  EXPECT_FALSE(bar->objGlowScreen->gameObject().activeSelf());
}

TEST_F(BoosterBarTest, ThePausedGameDoesNotCountDown) {
  Pick(static_cast<int>(ObstacleType::Electric));
  engine::runtime::Time::SetTimeScale(0);
  // Five seconds would outlast the booster if paused time counted.
  StepSeconds(5);
  EXPECT_EQ(hero->boostX2AttackSpeed, 1);
  engine::runtime::Time::SetTimeScale(1);
  StepSeconds(3.1f);
  EXPECT_EQ(hero->boostX2AttackSpeed, 0);
}

TEST_F(BoosterBarTest, ClearingTheBarStopsTheCountdownsAndLeavesTheCounters) {
  Pick(static_cast<int>(ObstacleType::Fridge));
  Pick(static_cast<int>(ObstacleType::Electric));
  Step();
  bar->ResetAll();
  EXPECT_EQ(ActiveSlots(), 0);
  EXPECT_FALSE(bar->objGlowScreen->gameObject().activeSelf());
  // Four seconds exceed both countdowns, so counters still at 1 show that a cleared slot gives
  // nothing back later.
  StepSeconds(4);
  EXPECT_EQ(hero->boostX2Damage, 1);
  EXPECT_EQ(hero->boostX2AttackSpeed, 1);
}

TEST_F(BoosterBarTest, KindsWithoutASlotAreIgnored) {
  // The bar is called directly, without the hero, with values below and above the slot range.
  for (int kind : {-1, 3, 4, 17}) bar->SetBooster(kind);
  Step();
  EXPECT_EQ(ActiveSlots(), 0);
  EXPECT_FALSE(bar->objGlowScreen->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
