// The ability reels inside the real play scene (level 2 booted headless): what a level-up may
// offer with each gun, where each reel comes to rest for the speed it was given, taking one
// ability after the interstitial, taking all three for the rewarded advert, and the panel's
// pause and close.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/core/AbilityName.h"
#include "game/core/GameManager.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/AbilityController.h"
#include "game/ui/AbilityUIController.h"
#include "game/ui/PopupBooster.h"
#include "game/ui/RocketTutorial.h"
#include "game/ui/SkillRocketController.h"
#include "game/ui/SlotController.h"
#include "game/ui/WinPanel.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;
using engine::runtime::Time;

// Frames in one second, so that waits can be written as time: kSecond / 2 is 30 frames.
constexpr int kSecond = 60;
// Longer than the slowest reel takes to stop and glide onto its cell.
constexpr int kSettleFrames = 4 * kSecond;

// --------------------------------------------------------------------------------------------
// Offering rules, on their own

TEST(AbilityOfferTest, CandidatesFollowTheGunAndWhatTheHeroAlreadyHolds) {
  struct Case {
    GunType gun;
    // How many of each the hero already holds. Above 0 takes the ability out of the offer; 0 and
    // below leave it in, so -1 gives the same list as 0.
    int multi, dbl;
    // Ability numbers: 0 multi-shot, 1 double bullet, 2 damage, 3 attack speed, 4 heal, 5 health.
    std::vector<int> expected;  // in drawing order
  };
  // The shortest list has three entries, just enough for three reels to show different abilities.
  // Held abilities matter only for guns with volleys: FlameGun with one of each gets the same list
  // as LaserGun with none.
  const Case cases[] = {
      // Guns with volleys offer double bullet, then multi-shot, until each is held.
      {GunType::AK, 0, 0, {2, 3, 5, 1, 0}},
      {GunType::AK, 1, 0, {2, 3, 5, 1}},
      {GunType::AK, 0, 1, {2, 3, 5, 0}},
      {GunType::AK, 2, 3, {2, 3, 5}},
      {GunType::Bizon, 0, 0, {2, 3, 5, 1, 0}},
      {GunType::Rocket, 0, 0, {2, 3, 5, 1, 0}},
      {GunType::GatlingGun, 0, 0, {2, 3, 5, 1, 0}},
      {GunType::AWP, 0, 0, {2, 3, 5, 1, 0}},
      {GunType::PulseRifle, -1, -1, {2, 3, 5, 1, 0}},
      // Shotgun and Big Joe: only the three boosts.
      {GunType::ShortGun, 0, 0, {2, 3, 5}},
      {GunType::BigJoe, 0, 0, {2, 3, 5}},
      // The close-range beams: the boosts and the heal.
      {GunType::ElectroGun, 0, 0, {2, 3, 4, 5}},
      {GunType::LaserGun, 0, 0, {2, 3, 4, 5}},
      {GunType::FlameGun, 1, 1, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << EnumName(c.gun) << " multi " << c.multi << " double " << c.dbl);
    EXPECT_EQ(AbilityUIController::CandidateAbilities(static_cast<int>(c.gun), c.multi, c.dbl), c.expected);
  }
}

// Reel 1 with ability 2 gets 8333 + 2 * 333 = 8999. Five steps add at most 1665 while the bases
// lie 4000 apart, so the speeds of two reels do not overlap. A reel outside 0 to 2 gets speed 0.
TEST(AbilityOfferTest, ReelSpeedsRiseByOneStepPerAbilityFromEachReelsBase) {
  const std::array<int, 3> bases = {4333, 8333, 12333};
  for (int reel = 0; reel < 3; ++reel) {
    for (int k = 0; k < 6; ++k) EXPECT_EQ(AbilityUIController::ReelSpeed(reel, k), bases[reel] + 333 * k);
  }
  EXPECT_EQ(AbilityUIController::ReelSpeed(3, 0), 0);
  EXPECT_EQ(AbilityUIController::ReelSpeed(-1, 0), 0);
}

// These words end the Lv_ability event name. An unknown ability gives an empty string, not null,
// so the result can be appended to a string without a check.
TEST(AbilityOfferTest, AnalyticsWordsByAbility) {
  const char* words[] = {"Multishoot", "DoubleBullet", "AttackBoost", "AttackSpeedBoost", "Heal", "HpBoost"};
  for (int k = 0; k < 6; ++k) EXPECT_STREQ(AbilityUIController::AnalyticsWord(k), words[k]);
  EXPECT_STREQ(AbilityUIController::AnalyticsWord(6), "");
  EXPECT_STREQ(AbilityUIController::AnalyticsWord(-1), "");
}

// --------------------------------------------------------------------------------------------
// The panel in the play scene

class AbilityPanelTest : public GameRun {
 protected:
  GameManager* gm = nullptr;
  AbilityUIController* ui = nullptr;
  PlayerController* hero = nullptr;
  std::string analyticsPath;

  // Boots the game and polls for up to 1200 frames, 20 seconds, until the level can be played.
  // Analytics go to a file in the test's own data directory, where Events reads them back.
  void SetUp() override {
    GameRun::SetUp();
    LaunchOptions o = Options();
    o.level = 2;
    analyticsPath = (dataDir / "analytics.jsonl").string();
    o.analyticsOut = analyticsPath;
    Boot(o);
    for (int i = 0; i < 1200; ++i) {
      Frames(1);
      // Read again in each round, because both instances can still be null in the first frames of
      // the boot.
      gm = GameManager::THIS;
      hero = PlayerController::THIS;
      if (gm && gm->isLevelReady() && hero && !hero->isLockMove && gm->cgController->interactable) break;
    }
    ASSERT_TRUE(gm && gm->isLevelReady());
    ui = gm->abilityUI;
    ASSERT_NE(ui, nullptr);
    // Keep the level's enemies out of the way: nothing in these tests needs them.
    hero->isCannotTakeDmg = true;
  }

  // The panel takes clicks only after the last reel has stopped, so the wait has to cover the
  // slowest one.
  void Spin() {
    ui->ShowAbility();
    Frames(kSettleFrames);
  }

  std::array<int, 3> Resting() const {
    return {ui->RestingAbility(0), ui->RestingAbility(1), ui->RestingAbility(2)};
  }

  // Tests use an ability number as the index into this array, so swapping two entries would make
  // them check the wrong counter.
  std::array<int, 6> Counters() const {
    return {hero->abiMultiShoot,       hero->abiDoubleBullet, hero->abiAttackDmgBoost,
            hero->abiAttackSpeedBoost, hero->abiHeal,         hero->abiHealthBoost};
  }

  // Brings every reel to rest on the given abilities, as a spin drawn for them would.
  void RestOn(const std::array<int, 3>& abilities) {
    for (int r = 0; r < 3; ++r) {
      SlotController* slot = ui->_slotControllers[static_cast<std::size_t>(r)];
      // The match between speed and resting cell holds for a freshly reloaded reel. Without the
      // reload the end cell would depend on where the previous spin had stopped.
      slot->Reload(ui->slotSprites);
      slot->AddVelocity(
          static_cast<float>(AbilityUIController::ReelSpeed(r, abilities[static_cast<std::size_t>(r)])));
    }
    Frames(kSettleFrames);
  }

  // Returns the event names in the order they were written, one JSON object per line. A missing
  // file gives an empty list, and an object without a name adds an empty string.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    std::ifstream in(analyticsPath);
    std::string line;
    while (std::getline(in, line)) {
      // With exceptions turned off a broken line yields a discarded value, which is not an object
      // and is therefore skipped.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object()) names.push_back(j.value("name", ""));
    }
    return names;
  }
};

// Tries all 18 pairs of reel and ability. The panel picks a speed, not a cell, so if the reel's
// slowing or cell size changed without the speed table, a reel would stop on an ability it was not
// drawn for.
TEST_F(AbilityPanelTest, EveryReelRestsOnTheAbilityItsSpeedWasDrawnFor) {
  Time::SetTimeScale(0);  // the reels run on real time, as under the paused level
  for (int r = 0; r < 3; ++r) {
    SlotController* slot = ui->_slotControllers[static_cast<std::size_t>(r)];
    ASSERT_NE(slot, nullptr);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(::testing::Message() << "reel " << r << " ability " << k);
      slot->Reload(ui->slotSprites);
      slot->AddVelocity(static_cast<float>(AbilityUIController::ReelSpeed(r, k)));
      Frames(kSettleFrames);
      EXPECT_FALSE(slot->scroller->isMoving());
      EXPECT_EQ(slot->scroller->snapDataIndex(), k);
    }
  }
}

// Repeated four times because one spin shows only one of the possible draws. Clicks and the
// claim-all button are off while the reels turn and come on together once they rest.
TEST_F(AbilityPanelTest, ALevelUpSpinsThreeDifferentOfferedAbilitiesOverThePausedLevel) {
  for (int spin = 0; spin < 4; ++spin) {
    SCOPED_TRACE(spin);
    ui->ShowAbility();
    EXPECT_TRUE(ui->isShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(ui->objClaimAll->activeSelf());
    EXPECT_FALSE(ui->isCanClick);
    Frames(kSettleFrames);
    EXPECT_TRUE(ui->isCanClick);
    EXPECT_TRUE(ui->objClaimAll->activeSelf());
    const std::array<int, 3> rest = Resting();
    EXPECT_EQ(rest, ui->drawn()) << "each reel shows what was drawn for it";
    // Sorting brings equal values side by side, which is the only kind of repeat adjacent_find can
    // see.
    std::vector<int> sorted(rest.begin(), rest.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "three different abilities";
    // The list for gun number 0 with nothing held, which is what the hero is expected to have
    // after this boot.
    const std::vector<int> offer = AbilityUIController::CandidateAbilities(0, 0, 0);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NE(std::find(offer.begin(), offer.end(), rest[static_cast<std::size_t>(r)]), offer.end());
      EXPECT_EQ(ui->_slotControllers[static_cast<std::size_t>(r)]->txtAbilityName->text(),
                ui->abilityNames[static_cast<std::size_t>(rest[static_cast<std::size_t>(r)])]);
    }
    ui->HideAbility();
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

// The gun and held abilities are written straight into the objects the panel draws from. A pool of
// three leaves only the order open, so the sorted result can be compared as a whole; the laser
// gun's pool has four, so there only membership is checked.
TEST_F(AbilityPanelTest, GunsAndHeldAbilitiesNarrowWhatTheReelsRestOn) {
  struct Case {
    GunType gun;
    int multi, dbl;
    std::vector<int> pool;
  };
  const Case cases[] = {
      {GunType::ShortGun, 0, 0, {2, 3, 5}},
      {GunType::BigJoe, 0, 0, {2, 3, 5}},
      {GunType::AK, 1, 1, {2, 3, 5}},
      {GunType::LaserGun, 0, 0, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.gun));
    ObjectPooling::THIS->UserEmpty.gunTypeEquipped = c.gun;
    hero->abiMultiShoot = c.multi;
    hero->abiDoubleBullet = c.dbl;
    Spin();
    for (int a : Resting()) EXPECT_NE(std::find(c.pool.begin(), c.pool.end(), a), c.pool.end()) << a;
    if (c.pool.size() == 3) {
      std::array<int, 3> rest = Resting();
      std::sort(rest.begin(), rest.end());
      EXPECT_EQ(std::vector<int>(rest.begin(), rest.end()), c.pool) << "exactly the three boosts";
    }
    ui->HideAbility();
  }
}

TEST_F(AbilityPanelTest, ClicksBeforeTheLastReelStopsDoNothing) {
  const std::array<int, 6> before = Counters();
  ui->ShowAbility();
  // Half a second in, the reels are still turning, so both clicks must be ignored: nothing
  // granted, panel open, level still paused.
  Frames(kSecond / 2);
  ui->ClickAbility(0);
  ui->ClickClaimAllAbility();
  Frames(2);
  EXPECT_TRUE(ui->isShown());
  EXPECT_EQ(Counters(), before);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(AbilityPanelTest, TakingOneGrantsTheReelsRestCellAndResumesTheLevel) {
  Spin();
  const int chosen = ui->RestingAbility(1);
  // Guards the index below: a negative value would become a huge size_t and reach far outside the
  // array.
  ASSERT_GE(chosen, 0);
  // Counters() lists the counters in AbilityName order (the heal counts in abiHeal).
  std::array<int, 6> expected = Counters();
  ++expected[static_cast<std::size_t>(chosen)];
  const float damageBefore = hero->damage;
  ui->ClickAbility(1);  // the interstitial placement completes at once
  EXPECT_FALSE(ui->isShown());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Counters(), expected);
  // The test does not fix which ability rests on this reel, so the recomputed damage can be
  // checked only when the damage boost came up.
  if (chosen == static_cast<int>(AbilityName::AttackDmgBoost)) {
    EXPECT_GT(hero->damage, damageBefore);
  }
  Frames(2);
  // The event carries the level plus one, padded to three digits: level 2 is booted and the name
  // holds 003.
  const std::string event =
      "Lv_ability_" + ObjectPooling::THIS->versionCode + "_003_" + AbilityUIController::AnalyticsWord(chosen);
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), event), 1) << event;
  // A second click after the grant does nothing.
  ui->ClickAbility(1);
  EXPECT_EQ(Counters(), expected);
}

// A spin draws three different abilities, so repeats are forced by turning the reels again with
// RestOn. {2, 2, 5} must then add two damage boosts and one health boost, which shows that the
// grant follows where the reels rest and not what was drawn.
TEST_F(AbilityPanelTest, TakingAllThreeByAdvertGrantsEachRestCellRepeatsIncluded) {
  struct Case {
    std::array<int, 3> rest;
    std::array<int, 6> added;  // multi, double, damage, speed, heal, hp boost
  };
  const Case cases[] = {
      {{2, 3, 5}, {0, 0, 1, 1, 0, 1}},
      {{2, 2, 5}, {0, 0, 2, 0, 0, 1}},
      {{0, 0, 0}, {3, 0, 0, 0, 0, 0}},
      {{4, 1, 4}, {0, 1, 0, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rest[0] << c.rest[1] << c.rest[2]);
    Spin();
    RestOn(c.rest);
    ASSERT_EQ(Resting(), c.rest);
    ASSERT_TRUE(ui->isCanClick);
    std::array<int, 6> expected = Counters();
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += c.added[i];
    // The reward count runs on from case to case, so it is compared with its value just before the
    // click.
    const int rewards = ObjectPooling::GoogleMobileAdsController->rewardsCompleted();
    ui->ClickClaimAllAbility();
    // Clicks stay blocked while the advert is pending, so a second one cannot claim the same reels
    // again.
    EXPECT_FALSE(ui->isCanClick) << "waiting for the advert";
    EXPECT_TRUE(ui->isShown());
    Frames(2);  // the reward arrives a frame later
    EXPECT_EQ(ObjectPooling::GoogleMobileAdsController->rewardsCompleted(), rewards + 1);
    EXPECT_EQ(Counters(), expected);
    EXPECT_FALSE(ui->isShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  const std::vector<std::string> events = Events();
  const std::string claim = "Lv_claimall_Version_" + ObjectPooling::THIS->versionCode + "_003_" +
                            std::to_string(gm->currentLevel + 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), claim), 4);
}

// The failure is reported by hand while a reward is still on its way. That late reward must find
// the panel closed and add nothing, so the counters rise by 1 in total and not by 1 + 3 = 4.
TEST_F(AbilityPanelTest, AFailedAdvertLeavesThePanelOpenForASingleChoice) {
  Spin();
  const std::array<int, 6> before = Counters();
  ui->ClickClaimAllAbility();
  ui->FailedShowReward();
  EXPECT_TRUE(ui->isCanClick);
  EXPECT_TRUE(ui->isShown());
  ui->ClickAbility(2);
  EXPECT_FALSE(ui->isShown());
  Frames(2);  // the reward the stand-in still delivers comes to a closed panel
  std::array<int, 6> after = Counters();
  int granted = 0;
  // Summed over all counters, so it does not matter which ability rested on the third reel.
  for (std::size_t i = 0; i < after.size(); ++i) granted += after[i] - before[i];
  EXPECT_EQ(granted, 1);
}

// The level can be won while the choice is open. Closing must then let time run again and block
// clicks too, or a click on the hidden panel would still grant an ability.
TEST_F(AbilityPanelTest, TheLevelsEndClosesThePanelWithoutAGrant) {
  Spin();
  const std::array<int, 6> before = Counters();
  gm->winPanel->ShowWin(0, 0);
  EXPECT_FALSE(ui->isShown());
  EXPECT_FALSE(ui->isCanClick);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ui->ClickAbility(0);
  EXPECT_EQ(Counters(), before);
}

TEST_F(AbilityPanelTest, TheBoosterOfferDescribesEachKindAndGrantsAfterItsAdvert) {
  PopupBooster* popup = gm->popupDropBooster;
  ASSERT_NE(popup, nullptr);
  BoosterData data;
  data.valueBoosterDamage = 2;
  data.valueBoosterMovementSpeed = 1.5f;
  data.valueBoosterAttackSpeed = 1.25f;
  data.valueHPBooster = 1.1f;
  // The multiplier is shown as a percentage of the base, so 1.5 reads 150%. The leading space in
  // the movement text is part of the expected string, and an unknown kind such as 9 gets the
  // health text.
  EXPECT_EQ(PopupBooster::DescriptionFor(0, data), "Increases base damage by 200%");
  EXPECT_EQ(PopupBooster::DescriptionFor(1, data), " Increase movement speed by 150%");
  EXPECT_EQ(PopupBooster::DescriptionFor(2, data), "Increases attack speed by 125%");
  EXPECT_EQ(PopupBooster::DescriptionFor(3, data), "Increases base health by 110%");
  EXPECT_EQ(PopupBooster::DescriptionFor(9, data), "Increases base health by 110%");

  // Kind 0 is the damage boost, granted only when the advert's reward has arrived. Declining, as
  // done with kind 2 below, closes the panel and resumes time without a grant.
  popup->ShowPanel(0);
  EXPECT_TRUE(popup->isShown());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const int damageBoosts = hero->boostX2Damage;
  popup->ShowAdsBooster();
  Frames(2);
  EXPECT_FALSE(popup->isShown());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(hero->boostX2Damage, damageBoosts + 1);

  popup->ShowPanel(2);
  popup->ClickNoThanks();
  EXPECT_FALSE(popup->isShown());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(hero->boostX2AttackSpeed, 0);
}

// Typed values are applied when the panel closes, and an empty or refused field keeps the count it
// had. The expected numbers therefore carry over between rows: the second row changes only damage,
// from 3 to 0, and keeps 1, 1, 2 and 4 from the first.
TEST_F(AbilityPanelTest, TheTestersPanelSetsOnlyTheCountsItAccepts) {
  GameObject* obj = GameObject::Create("Tester");
  // Inactive until its group and input fields are set, so the component does not wake with empty
  // references.
  obj->SetActive(false);
  auto* group = obj->AddComponent<engine::ui::CanvasGroup>();
  auto* tester = obj->AddComponent<AbilityController>();
  tester->cgThis = group;
  // Addresses of the member pointers, so that one loop can create and assign all six fields.
  engine::ui::InputField** fields[] = {&tester->inputMultiShoot,     &tester->inputDoubleBullet,
                                       &tester->inputAttackDmgBoost, &tester->inputAttackSpeedBoost,
                                       &tester->inputHPBoost,        &tester->inputLevel};
  for (engine::ui::InputField** f : fields)
    *f = GameObject::Create("Input", obj)->AddComponent<engine::ui::InputField>();
  obj->SetActive(true);
  Frames(1);
  struct Case {
    const char* multi;
    const char* dbl;
    const char* dmg;
    const char* speed;
    const char* hp;
    std::array<int, 5> expected;  // multi, double, damage, speed, hp boost
  };
  const Case cases[] = {
      {"1", "1", "3", "2", "4", {1, 1, 3, 2, 4}},
      {"2", "", "0", "-1", "", {1, 1, 0, 2, 4}},  // multi-shot takes 0 or 1 only; no negative boosts
      {"0", "0", "12", "", "-5", {0, 0, 12, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.multi << " " << c.dbl << " " << c.dmg << " " << c.speed << " " << c.hp);
    tester->OpenAbilityPanel();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    tester->inputMultiShoot->SetText(c.multi);
    tester->inputDoubleBullet->SetText(c.dbl);
    tester->inputAttackDmgBoost->SetText(c.dmg);
    tester->inputAttackSpeedBoost->SetText(c.speed);
    tester->inputHPBoost->SetText(c.hp);
    const float damageBefore = hero->damage;
    tester->CloseAbilityPanel();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ((std::array<int, 5>{hero->abiMultiShoot, hero->abiDoubleBullet, hero->abiAttackDmgBoost,
                                  hero->abiAttackSpeedBoost, hero->abiHealthBoost}),
              c.expected);
    // Every case changes a damage count, so the recomputed damage moves.
    EXPECT_NE(hero->damage, damageBefore);
  }
  // A level index out of range loads nothing; a good one loads that level.
  tester->inputLevel->SetText("25");
  tester->CloseAbilityPanel();
  EXPECT_EQ(gm->maxBigMapOpen, 2);
  tester->inputLevel->SetText("3");
  tester->CloseAbilityPanel();
  EXPECT_EQ(gm->maxBigMapOpen, 3);
}

// Follows the first rocket through: the pickup shows the button and stores its key, a second later
// the tutorial opens and stops time, and the tap resumes the level, fires and starts the cooldown.
TEST_F(AbilityPanelTest, TheRocketPickupUnlocksTheButtonAndItsTutorialFiresTheFirstRocket) {
  RocketTutorial* tutorial = gm->rocketTutorial;
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(gm->objRocketGun->activeSelf());
  gm->ShowRocketPick();
  EXPECT_TRUE(gm->objRocketGun->activeSelf());
  EXPECT_TRUE(engine::io::Preferences::HasKey("Rocket"));
  EXPECT_TRUE(hero->isTutorialRocket);
  Frames(kSecond / 2);
  EXPECT_FALSE(tutorial->isShown()) << "a second after the pickup";
  Frames(kSecond / 2 + 2);
  ASSERT_TRUE(tutorial->isShown());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Frames go on while the time scale is 0, so a whole second without a shot shows that the
  // tutorial does not fire on its own.
  Frames(kSecond);
  EXPECT_FALSE(hero->isUsingSkill) << "the game waits for the tap";

  tutorial->ClickRocket();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(hero->isUsingSkill) << "the tap on the button fires";
  EXPECT_TRUE(gm->objRocketGun->GetComponent<SkillRocketController>()->isCoolingDown());
  Frames(1);
  // Checked through gm and not through the local pointer, which must not be used once the tutorial
  // is gone.
  EXPECT_EQ(gm->rocketTutorial, nullptr) << "gone for good";
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_rocket_start"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_rocket_end"), 1);
  // A second pickup in the same level shows no tutorial.
  gm->ShowRocketPick();
  // Two seconds is well past the one-second delay, so a second tutorial would have stopped time by
  // now.
  Frames(2 * kSecond);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game::testing
