// The level controller inside the real play scene (level 2 booted headless): chapter counting
// and spawning from the pools, boss arrival, the end of chapters and levels, experience, drops,
// health bars, the defense timer, the revive offer and the rocket unlock. Enemies are stand-in
// objects in pools of kinds this level does not use, so the counts are the controller's alone.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"
#include "game/level/BossWarning.h"
#include "game/level/DropItem.h"
#include "game/level/LevelBody.h"
#include "game/level/LevelMapData.h"
#include "game/level/ObstacleBase.h"
#include "game/services/GoogleMobileAdsController.h"
#include "game/ui/AbilityUIController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::Time;

constexpr int kSecond = 60;  // headless frames per second

SpawnLevelInfor Chapter(std::vector<SpawnEnemyInfor> entries, float x = 1, float y = 1) {
  SpawnLevelInfor c;
  c.listWaveInfor = std::move(entries);
  c.xValue = x;
  c.yValue = y;
  return c;
}

// Boots level 2 for each test and waits until it can be played. Tests then replace the chapters
// and call the controller directly, reading results from its fields, the pools and the analytics
// file.
class GameManagerTest : public GameRun {
 protected:
  GameManager* gm = nullptr;
  std::string analyticsPath;

  void SetUp() override {
    GameRun::SetUp();
    LaunchOptions o = Options();
    o.level = 2;
    analyticsPath = (dataDir / "analytics.jsonl").string();
    o.analyticsOut = analyticsPath;
    Boot(o);
    // Waits up to 1200 frames, 20 s of play, and leaves as soon as all is ready. Both pointers are
    // read anew each frame because the scene may not have created the objects yet.
    for (int i = 0; i < 1200; ++i) {
      Frames(1);
      gm = GameManager::THIS;
      PlayerController* hero = PlayerController::THIS;
      // Ready once the hero's appearance has brought the controls in.
      if (gm && gm->isLevelReady() && hero && !hero->isLockMove && gm->cgController->interactable) break;
    }
    ASSERT_TRUE(gm && gm->isLevelReady());
    // Stand-in enemies: pools of kinds level 2 never spawns.
    for (const char* kind : {"Drone", "Bomb"}) {
      // Bare objects have no behaviour of their own, so nothing moves them or reports a kill
      // unless the test does. Twelve of a kind are more than any test here spawns.
      for (int i = 0; i < 12; ++i) ObjectPooling::THIS->AddToPool(kind, GameObject::Create(kind));
    }
  }

  // Counts the objects of a pool that are switched on, which means in use. A pool that does not
  // exist counts as 0.
  static int Active(std::string_view pool) {
    const PoolQueue* q = ObjectPooling::THIS->FindPool(pool);
    int n = 0;
    for (std::size_t i = 0; q && i < q->size(); ++i) n += q->At(i)->activeSelf() ? 1 : 0;
    return n;
  }

  // Reads the whole file again at every call, so it sees events written since the last one.
  // Parsing without exceptions turns a broken or half-written line into a value that is no object,
  // and the line is skipped.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    std::ifstream in(analyticsPath);
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object()) names.push_back(j.value("name", ""));
    }
    return names;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& e : Events()) n += e == name ? 1 : 0;
    return n;
  }

  // A level of the given chapters, started fresh before its first checkpoint.
  void UseChapters(std::vector<SpawnLevelInfor> chapters, FightMode mode = FightMode::Normal) {
    gm->levelData.listSpawnChapterInfor = std::move(chapters);
    gm->levelData.fightMode = mode;
    // The chapter count and the boss list are derived from the chapters and have to be renewed
    // with them, or the controller would go by those of the shipped level.
    gm->maxLevel = static_cast<int>(gm->levelData.listSpawnChapterInfor.size());
    gm->listBossAppear = gm->levelData.GetPointBoss();
    // -1 stands for no chapter started, so the first checkpoint leads to chapter 0.
    gm->currentLevel = -1;
    gm->numberEnemySpawn = 0;
    // Seconds between two entries: long in Defense, where the entries fill the timer, short
    // elsewhere.
    gm->waitSpawnEnemy = mode == FightMode::Defense ? 3.0f : 0.5f;
  }
};

TEST(GameManagerLabel, WorldAndStageFromTheLevelIndex) {
  // Five stages make a world and both numbers start at 1. Index 7 gives 7 / 5 + 1 = 2 and 7 % 5 +
  // 1 = 3, hence World 2-3.
  struct Case {
    int index;
    const char* label;
  } cases[] = {{0, "World 1-1"}, {4, "World 1-5"}, {5, "World 2-1"}, {7, "World 2-3"}, {19, "World 4-5"}};
  for (const Case& c : cases) EXPECT_EQ(GameManager::WorldLabel(c.index), c.label) << c.index;
}

TEST_F(GameManagerTest, ChapterCountsEveryEntryBeforeSpawningAndSpawnsHalfASecondApart) {
  UseChapters(
      {Chapter({{CreepID::Drone, 5}, {CreepID::Bomb, 3}}, 1.5f, 2.5f), Chapter({{CreepID::Drone, 1}})});
  // Stands for the hero reaching the checkpoint. The first entry, 5 Drones, spawns within this
  // call; the 3 Bombs wait, though the count of 8 includes them already.
  gm->CheckPointCollision(false, false);
  EXPECT_EQ(gm->currentLevel, 0);
  EXPECT_EQ(gm->numberEnemySpawn, 8) << "the whole chapter is counted before anything spawns";
  EXPECT_EQ(Active("Drone"), 5);
  EXPECT_EQ(Active("Bomb"), 0);
  EXPECT_FLOAT_EQ(gm->GetXValueWave(), 1.5f);
  EXPECT_FLOAT_EQ(gm->GetYValueWave(), 2.5f);
  // Around the chapter's spawn point.
  engine::runtime::Vec2 spawn = gm->levelMapData->trnSpawnPoints[0]->position();
  const PoolQueue* drones = ObjectPooling::THIS->FindPool("Drone");
  for (std::size_t i = 0; i < drones->size(); ++i) {
    GameObject* d = drones->At(i);
    // Only 5 of the 12 pooled Drones are in use, and the others were never placed.
    if (!d->activeSelf()) continue;
    EXPECT_LE(std::abs(d->transform().position().x - spawn.x), 3.0f + 1e-4f);
    EXPECT_LE(std::abs(d->transform().position().y - spawn.y), 1.5f + 1e-4f);
  }
  // One frame more than half a second, so that rounding in the summed frame times cannot hold the
  // entry back.
  Frames(kSecond / 2 + 1);
  EXPECT_EQ(Active("Bomb"), 3);
  EXPECT_TRUE(gm->isSpawning());
  Frames(kSecond / 2 + 1);
  EXPECT_FALSE(gm->isSpawning()) << "the wait follows the last entry too";

  // Each call reports one kill. Seven of eight leave the chapter open, and the next one clears it.
  for (int i = 0; i < 7; ++i) gm->CheckClearEnemey();
  EXPECT_EQ(Count("Lv_clear_1.0.0_1"), 0);
  EXPECT_FALSE(gm->objGo->activeSelf());
  gm->CheckClearEnemey();
  EXPECT_EQ(Count("Lv_clear_1.0.0_1"), 1);
  EXPECT_TRUE(gm->objGo->activeSelf()) << "the go arrow shows after a chapter that is not the last";
  EXPECT_FALSE(gm->isWinGame);
  gm->CheckClearEnemey();  // a kill past zero clears nothing again
  EXPECT_EQ(Count("Lv_clear_1.0.0_1"), 1);
}

TEST_F(GameManagerTest, DefenseCountGrowsEntryByEntryAndAnEmptyFieldDoesNotWinBeforeTheTime) {
  UseChapters({Chapter({{CreepID::Drone, 2}, {CreepID::Bomb, 2}})}, FightMode::Defense);
  // Starts the chapter by hand, without the countdown that leads into a Defense level.
  gm->currentLevel = 0;
  gm->SpawnEnemy();
  EXPECT_EQ(gm->numberEnemySpawn, 2);
  // Both Drones are killed before the second entry is due, so the count drops to 0 in the middle
  // of the chapter. Outside Defense that would end it.
  gm->CheckClearEnemey();
  gm->CheckClearEnemey();
  EXPECT_EQ(gm->numberEnemySpawn, 0);
  Frames(kSecond);
  EXPECT_FALSE(gm->isWinGame);
  EXPECT_EQ(gm->cgWin->alpha, 0.0f);
  // 60 + 125 = 185 frames since the first entry, just past the 180 that make 3 s.
  Frames(2 * kSecond + 5);
  EXPECT_EQ(gm->numberEnemySpawn, 2) << "the second entry is counted when it spawns, 3 s later";
  EXPECT_EQ(Count("Lv_clear_1.0.0_1"), 0) << "defense chapters are not cleared by kills";
}

TEST_F(GameManagerTest, BossArrivalSpawnsTheChapterAgainWhileTheCountHoldsItOnce) {
  UseChapters({Chapter({{CreepID::Drone, 2}, {CreepID::SpiderTrain, 1}})});
  // The boss list holds chapter indexes, so the only chapter appears as 0.
  ASSERT_EQ(gm->listBossAppear, std::vector<int>{0});
  gm->CheckPointCollision(false, false);
  EXPECT_EQ(gm->numberEnemySpawn, 3);
  EXPECT_EQ(Active("Drone"), 2);
  Frames(kSecond + 2);  // two entries, half a second after each, then the warning
  EXPECT_EQ(gm->idBoss, static_cast<int>(CreepID::SpiderTrain));
  EXPECT_TRUE(gm->skeletonWarning->activeSelf());
  EXPECT_EQ(gm->cgController->alpha, 0.0f) << "the touch controls hide during the warning";
  // Enough for the warning to end and the second spawn to follow. The Drones go from 2 to 4, but
  // the count stays at 3, so the kills needed are those of one round.
  Frames(3 * kSecond);
  EXPECT_FALSE(gm->skeletonWarning->activeSelf());
  EXPECT_EQ(Active("Drone"), 4);
  EXPECT_EQ(gm->numberEnemySpawn, 3);
  EXPECT_EQ(gm->txtBossName->text(), "Zido Zoradaz");
  EXPECT_EQ(gm->cgController->alpha, 1.0f);
  // The two bars share one place: the boss bar slides in to 0 while the map progress is parked at
  // 250. The boss's death swaps them back within half a second.
  EXPECT_EQ(gm->rectBossHP->anchoredPosition(), (engine::runtime::Vec2{0, 0}));
  EXPECT_EQ(gm->rectProgressMap->anchoredPosition(), (engine::runtime::Vec2{0, 250}));
  gm->BossDie();
  Frames(kSecond / 2);
  EXPECT_EQ(gm->rectBossHP->anchoredPosition(), (engine::runtime::Vec2{0, 250}));
  EXPECT_EQ(gm->rectProgressMap->anchoredPosition(), (engine::runtime::Vec2{0, 0}));
}

TEST_F(GameManagerTest, LastChapterClearedWhileTheHeroIsDownWinsOnlyAfterTheRevive) {
  // Orange has no pool, so nothing appears and the count is entirely in the test's hands.
  UseChapters({Chapter({{CreepID::Orange, 1}})});
  gm->currentLevel = 0;
  gm->numberEnemySpawn = 1;
  PlayerController::THIS->isDead = true;
  // The last kill brings the count to 0, but a dead hero holds the win back. The check after the
  // revive has to catch up on it, or the level could never end.
  gm->CheckClearEnemey();
  EXPECT_FALSE(gm->isWinGame);
  EXPECT_EQ(Count("Lv_end_stage_1.0.0_003"), 0);
  PlayerController::THIS->isDead = false;
  gm->CheckIsWinGameAfterRevive();
  EXPECT_TRUE(gm->isWinGame);
  EXPECT_EQ(Count("Lv_end_stage_1.0.0_003"), 1);
}

TEST_F(GameManagerTest, NextLevelAfterTheLastStoresTwentyAndShowsTheComingSoonNotice) {
  // 19 is the last level index. The stored index still moves on to 20, but there is no map for it,
  // so the notice appears and the current map stays.
  gm->maxBigMapOpen = 19;
  GameObject* map = gm->objLevelMap;
  gm->NextLevel();
  Frames(3);
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 20);
  ASSERT_NE(ObjectPooling::GoogleMobileAdsController->cgComingSoon, nullptr);
  EXPECT_EQ(ObjectPooling::GoogleMobileAdsController->cgComingSoon->alpha, 1.0f);
  EXPECT_EQ(gm->objLevelMap, map) << "nothing is loaded";
}

TEST_F(GameManagerTest, PauseButtonOnlyFromTheThirdLevelOn) {
  EXPECT_TRUE(gm->objPause->activeSelf());
  // Index 1 is the second level. The replay reads it anew, which is when the button is hidden.
  gm->maxBigMapOpen = 1;
  gm->ClickReplay();
  Frames(5);
  EXPECT_FALSE(gm->objPause->activeSelf());
}

TEST_F(GameManagerTest, ExperienceLevelsUpAtMostOncePerPickup) {
  gm->ExpMainData.listExpMain = {{0, 10}, {10, 20}, {30, 40}, {70, 50}};
  // The reset makes the controller start from the table set above.
  gm->Reset();
  // 12 passes the start of level 1 at 10, which leaves 2 of the 20 needed, or 10%.
  gm->ShowExp(12);
  EXPECT_EQ(gm->levelMainCharacter, 1);
  EXPECT_FLOAT_EQ(gm->currentExpHaveInLevel, 2);
  EXPECT_FLOAT_EQ(gm->expNeed, 20);
  EXPECT_EQ(gm->txtPercentLevel->text(), "10%");
  EXPECT_FLOAT_EQ(gm->imgSliderExpFake->fillAmount(), 0.1f);

  gm->Reset();
  // 35 is beyond both 10 and 30 but raises the level once, leaving 35 - 10 = 25, more than the 20
  // needed. The next pickup settles that: 36 - 30 = 6 within level 2.
  gm->ShowExp(35);
  EXPECT_EQ(gm->levelMainCharacter, 1) << "one level-up per pickup, even past two thresholds";
  EXPECT_FLOAT_EQ(gm->currentExpHaveInLevel, 25);
  gm->ShowExp(1);
  EXPECT_EQ(gm->levelMainCharacter, 2);
  EXPECT_FLOAT_EQ(gm->currentExpHaveInLevel, 6);
  EXPECT_FLOAT_EQ(gm->expNeed, 40);
  // The level-up opens the ability reels over the paused level.
  ASSERT_NE(gm->abilityUI, nullptr);
  EXPECT_FALSE(gm->abilityUI->isShown());
  // 126 frames, as the reels open about two seconds after the level-up and not at once.
  Frames(static_cast<int>(2.1f * kSecond));
  EXPECT_TRUE(gm->abilityUI->isShown());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(PlayerController::THIS->isLockMove);
}

TEST_F(GameManagerTest, DropsComeFromThePoolsByValueAroundTheDeathPoint) {
  for (auto& e : gm->enemyData.listEnemyData) {
    if (e.enemyID != CreepID::Drone) continue;
    e.inforDrop = {1, 4, 2, 50, 1, 3};  // exp 1 x 4, coins 2 x 50, gems 1 x 3
  }
  // Counts from before the drop, so pickups that are already lying about do not disturb the
  // comparison.
  int big = Active("DropCoinBig"), small = Active("DropCoinSmall"), exp = Active("DropExpSmall");
  gm->DropExpCoin(CreepID::Drone, {20, -1, 0});
  // Coins worth 50 come from the big pool and, further down, one worth 49 from the small pool, so
  // the pool goes by the value of one pickup and not by the sum.
  EXPECT_EQ(Active("DropCoinBig"), big + 2);
  EXPECT_EQ(Active("DropCoinSmall"), small);
  EXPECT_EQ(Active("DropExpSmall"), exp + 1);
  for (auto& e : gm->enemyData.listEnemyData) {
    if (e.enemyID == CreepID::Drone) e.inforDrop = {0, 0, 1, 49, 0, 0};
  }
  gm->DropExpCoin(CreepID::Drone, {20, -1, 0});
  EXPECT_EQ(Active("DropCoinSmall"), small + 1);
  const PoolQueue* q = ObjectPooling::THIS->FindPool("DropCoinSmall");
  bool found = false;
  for (std::size_t i = 0; i < q->size(); ++i) {
    GameObject* o = q->At(i);
    auto* item = o->GetComponent<DropItem>();
    // Picks out the new pickup by its value of 49, then checks that it lies within 1 of the death
    // point.
    if (!o->activeSelf() || !item || item->numberDrop != 49) continue;
    found = true;
    EXPECT_LE((o->transform().position() - engine::runtime::Vec2{20, -1}).Length(), 1.0f + 1e-3f);
  }
  EXPECT_TRUE(found) << "the pickup carries its value";
}

TEST_F(GameManagerTest, DropsAtTheStreetsEdgeStayWhereTheHeroCanWalk) {
  // An enemy dying at the kerb scatters its pickups around it; none may land off the street.
  for (auto& e : gm->enemyData.listEnemyData) {
    if (e.enemyID == CreepID::Drone) e.inforDrop = {0, 0, 0, 0, 12, 3};  // gems 12 x 3
  }
  // Both edges are needed: at the lower one a scatter downwards would leave the street, at the
  // upper one a scatter upwards.
  for (float deathY : {ObstacleBase::kMinWalkY, ObstacleBase::kMaxWalkY}) {
    // Switches off the pickups of the previous round, so that the 12 counted below belong to this
    // death.
    ObjectPooling::THIS->DeactiveChild();
    gm->DropExpCoin(CreepID::Drone, {20, deathY, 0});
    const PoolQueue* q = ObjectPooling::THIS->FindPool("DropGem");
    ASSERT_NE(q, nullptr);
    int seen = 0;
    for (std::size_t i = 0; i < q->size(); ++i) {
      GameObject* o = q->At(i);
      if (!o->activeSelf()) continue;
      ++seen;
      const engine::runtime::Vec2 at = o->transform().position();
      EXPECT_GE(at.y, ObstacleBase::kMinWalkY) << "death at y " << deathY;
      EXPECT_LE(at.y, ObstacleBase::kMaxWalkY) << "death at y " << deathY;
      EXPECT_LE(std::fabs(at.x - 20), 1.0f + 1e-3f);
    }
    // Without this count the test would also pass if no pickup had appeared at all.
    EXPECT_EQ(seen, 12) << "death at y " << deathY;
  }
}

TEST_F(GameManagerTest, HealthBarsShowTheHeroOrInDefenseTheWall) {
  gm->ShowHP(12.7f, 100);
  // The text drops the fraction instead of rounding, while the bar uses the exact share, 12.7 /
  // 100.
  EXPECT_EQ(gm->txtHP->text(), "12");
  EXPECT_NEAR(gm->imgSliderHp->fillAmount(), 0.127f, 1e-5f);
  gm->levelData.fightMode = FightMode::Defense;
  struct Case {
    float current, max;
    // At most two decimals, with no trailing zeros: 2 / 3 gives 66.67%, 7 / 8 gives 87.5% and a
    // full wall plain 100%.
    const char* text;
  } cases[] = {{2, 3, "66.67%"}, {87.5f, 100, "87.5%"}, {3, 3, "100%"}, {0, 3, "0%"}, {1, 8, "12.5%"}};
  for (const Case& c : cases) {
    gm->ShowHP(c.current, c.max);
    EXPECT_EQ(gm->txtHpWall->text(), c.text) << c.current << "/" << c.max;
  }
  // Still shows the last case of the loop, 1 of 8.
  EXPECT_NEAR(gm->imgSliderWall->fillAmount(), 1.0f / 8, 1e-5f);
  gm->ShowHpBoss(250.9f, 1000);
  EXPECT_EQ(gm->txtHpBoss->text(), "250");
  EXPECT_NEAR(gm->sliderHealthBoss->fillAmount(), 0.2509f, 1e-4f);
}

TEST_F(GameManagerTest, DefenseTimerCountsWholeSecondsAfterTheCountdown) {
  UseChapters({Chapter({{CreepID::Orange, 1}})}, FightMode::Defense);
  gm->timeDefense = 90;
  gm->ShowUIController();
  // 90 s as minutes and seconds. The level's own timer waits until the countdown from 3 has run
  // out.
  EXPECT_EQ(gm->txtTimeDefense->text(), "1:30");
  EXPECT_EQ(gm->txtTimeDefenseStart->text(), "3");
  Frames(kSecond + 1);
  EXPECT_EQ(gm->txtTimeDefenseStart->text(), "2");
  // 186 frames in all, just past the 3 s countdown. Less than a second of the timer has passed, so
  // its text has not changed yet.
  Frames(2 * kSecond + 5);
  EXPECT_EQ(gm->currentLevel, 0) << "the chapter starts when the countdown ends";
  EXPECT_EQ(gm->txtTimeDefense->text(), "1:30");
  Frames(kSecond);
  EXPECT_EQ(gm->txtTimeDefense->text(), "1:29");
  // A little over one of the 90 seconds is gone by now, hence the wide tolerance.
  EXPECT_NEAR(gm->sliderDefense->fillAmount(), 1.0f - 1.0f / 90, 0.02f);
}

TEST_F(GameManagerTest, ReviveOfferDeclinesItselfAfterFiveRealSeconds) {
  gm->ShowRevive();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(gm->isNotClickRevive);
  // Time stands still at scale 0, so the offer has to count real time. These 290 frames are 4.8 s,
  // and the 15 that follow bring it to 5.1 s, past the limit.
  Frames(4 * kSecond + 50);
  EXPECT_EQ(gm->txtTimeRevive->text(), "1");
  EXPECT_FALSE(gm->isNotClickRevive);
  Frames(15);
  EXPECT_TRUE(gm->isNotClickRevive);
  EXPECT_EQ(Count("Lv_die_1.0.0_003_0"), 1);
}

TEST_F(GameManagerTest, ReviveAdvertStopsTheCountdownWithoutDeclining) {
  // Far more damage than the hero has health, so the offer comes up through a real death and not
  // by a direct call.
  PlayerController::THIS->TakeDmg(1e7f);
  for (int i = 0; i < 5 * kSecond && gm->cgRevive->alpha == 0; ++i) Frames(1);
  ASSERT_EQ(gm->cgRevive->alpha, 1.0f);
  Frames(kSecond);
  gm->ShowAdsRevive();
  // Longer than the 4 s left on the offer. A countdown still running under the advert would
  // decline within this time and log the death event.
  Frames(8 * kSecond);
  EXPECT_EQ(Count("Lv_revive_1.0.0_003_0"), 1);
  EXPECT_EQ(Count("Lv_die_1.0.0_003_0"), 0);
  EXPECT_EQ(gm->cgRevive->alpha, 0.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(PlayerController::THIS->isDead);
}

TEST_F(GameManagerTest, DecliningTwiceOrLosingTwiceCountsOnce) {
  float coins = ObjectPooling::THIS->UserEmpty.totalCoin;
  gm->totalCoinCollected = 12;
  gm->ShowRevive();
  gm->ClickNoThankRevive();
  // The second press must be ignored, just as the second ShowLose below must not credit the 12
  // coins again.
  gm->ClickNoThankRevive();
  EXPECT_EQ(Count("Lv_die_1.0.0_003_0"), 1);
  gm->ShowLose();
  gm->ShowLose();
  EXPECT_FLOAT_EQ(ObjectPooling::THIS->UserEmpty.totalCoin, coins + 12);
}

TEST_F(GameManagerTest, WinningTheSecondLevelUnlocksTheRocket) {
  // Index 1 is the second level; the unlock depends on the level won, not on the map that is
  // loaded.
  gm->maxBigMapOpen = 1;
  gm->ShowResultAfterShowInter();
  EXPECT_EQ(Preferences::GetInt("Rocket", 0), 1);
  EXPECT_TRUE(gm->objRocketGun->activeSelf());
}

TEST_F(GameManagerTest, OtherWinsLeaveTheRocketAloneAndTheWinPanelOpensOnce) {
  float coins = ObjectPooling::THIS->UserEmpty.totalCoin;
  gm->totalCoinCollected = 30;
  gm->ShowResultAfterShowInter();
  gm->ShowResultAfterShowInter();
  // Asks for the key itself, because a stored 0 would read the same as no entry at all.
  EXPECT_FALSE(Preferences::HasKey("Rocket"));
  EXPECT_FALSE(gm->objRocketGun->activeSelf());
  EXPECT_FLOAT_EQ(ObjectPooling::THIS->UserEmpty.totalCoin, coins + 30) << "credited once";
  // Winning level index 2 opens index 3, and the repeated call does not move it further.
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 3);
}

TEST_F(GameManagerTest, CheckpointFiresOnceAndOnlyForTheHero) {
  auto& points = gm->levelMapData->trnCheckPoints;
  ASSERT_FALSE(points.empty());
  GameObject& first = points[0]->gameObject();
  // Two chapters, so that a checkpoint firing twice would show as chapter 1 instead of 0.
  UseChapters({Chapter({{CreepID::Orange, 1}}), Chapter({{CreepID::Orange, 1}})});
  // Something that is not the hero passes through: nothing happens.
  GameObject* other = GameObject::Create("Passer");
  // Stays inactive until its place and body are set, so it first enters the level as a complete
  // trigger on the checkpoint.
  other->SetActive(false);
  other->transform().SetPosition(first.transform().position());
  auto* body = other->AddComponent<LevelBody>();
  body->body = LevelBody::Body::Kinematic;
  body->isTrigger = true;
  other->SetActive(true);
  Frames(3);
  EXPECT_EQ(gm->currentLevel, -1);
  EXPECT_TRUE(first.activeSelf());
  // The hero walks in: the chapter starts once and the checkpoint switches off.
  PlayerController::THIS->transform().SetPosition(first.transform().position());
  Frames(3);
  EXPECT_EQ(gm->currentLevel, 0);
  EXPECT_FALSE(first.activeSelf());
  // Moves the hero a little, so a checkpoint that still reacted would have the chance to fire
  // again.
  PlayerController::THIS->transform().SetPosition(first.transform().position() +
                                                  engine::runtime::Vec2{0.5f, 0});
  Frames(3);
  EXPECT_EQ(gm->currentLevel, 0);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(GameManagerTest, BossWarningSoundsAtTheSoundSwitchVolumeAndSwitchesItselfOff) {
  for (int sound : {1, 0}) {
    // The switch is set before the activation, because the volume is checked right after it.
    Preferences::SetInt("Sound", sound);
    GameObject* obj = GameObject::Create("BossWarning");
    obj->SetActive(false);
    auto* warning = obj->AddComponent<BossWarning>();
    warning->time = 0.5f;
    warning->audioClip = GameSounds::kWarningSiren;
    obj->SetActive(true);
    EXPECT_EQ(warning->audioSource.volume(), sound ? 1.0f : 0.0f);
    // 32 frames, just over the half second set as its time.
    Frames(kSecond / 2 + 2);
    EXPECT_FALSE(obj->activeSelf()) << "back to its pool after its time";
    obj->SetActive(true);  // every activation starts over
    EXPECT_TRUE(obj->activeSelf());
    Frames(kSecond / 2 + 2);
    EXPECT_FALSE(obj->activeSelf());
  }
}

}  // namespace
}  // namespace game::testing
