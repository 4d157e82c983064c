// Plays levels of the real game headless: walks the hero through the chapters with the virtual
// stick, kills what spawns through the enemies' own damage entry, and checks the level's road
// from the first checkpoint to the win panel, the defense timer, the revive offer and the lose
// panel, and the fault panel of a map that cannot be played.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/LaserGate.h"
#include "game/level/LevelMapData.h"
#include "game/ui/AbilityUIController.h"
#include "support/AssetsWithout.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::Time;
using engine::ui::VirtualInput;

bool Shown(const engine::ui::CanvasGroup* g) {
  return g && g->alpha > 0.5f && g->blocksRaycasts;
}

// The named button under `root` (the panels are built with named buttons for the bot).
engine::ui::Button* FindButton(GameObject& root, std::string_view name) {
  std::vector<engine::ui::Button*> buttons;
  root.GetComponentsInChildren(buttons, true);
  for (auto* b : buttons) {
    if (b->gameObject().name() == name) return b;
  }
  return nullptr;
}

class PlayLevelTest : public GameRun {
 protected:
  std::string analyticsPath;

  void StartLevel(int level) {
    LaunchOptions o = Options();
    o.level = level;
    analyticsPath = (dataDir / "analytics.jsonl").string();
    o.analyticsOut = analyticsPath;
    Boot(o);
    // The boot, the loading screen and the hero's appearance: until the controls come in.
    for (int i = 0; i < 1200 && !Playable(); ++i) Frames(1);
  }

  static bool Playable() {
    GameManager* gm = GameManager::THIS;
    PlayerController* hero = PlayerController::THIS;
    return gm && gm->isLevelReady() && hero && !hero->isLockMove && gm->cgController &&
           gm->cgController->interactable;
  }

  static std::vector<EnemyBase*> LiveEnemies() {
    std::vector<EnemyBase*> out;
    for (EnemyBase* e : GameObject::FindObjectsOfType<EnemyBase>()) {
      if (!e->isDead && e->gameObject().activeInHierarchy()) out.push_back(e);
    }
    return out;
  }

  static int KillAll() {
    int n = 0;
    for (EnemyBase* e : LiveEnemies()) {
      e->TakeDmg(1e7f, {1, 0, 0}, true);
      ++n;
    }
    return n;
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    std::ifstream in(analyticsPath);
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("name")) names.push_back(j["name"].get<std::string>());
    }
    return names;
  }

  // True when `wanted` appears in `events` in this order (other events may come between).
  static bool Subsequence(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    std::size_t k = 0;
    for (const std::string& e : events) {
      if (k < wanted.size() && e == wanted[k]) ++k;
    }
    return k == wanted.size();
  }

  int kills = 0;

  // One frame of play. A level-up's ability reels are answered once they stop, with the first
  // reel, as a player would, so the run goes on.
  void PlayFrame() {
    AbilityUIController* ui = GameManager::THIS ? GameManager::THIS->abilityUI : nullptr;
    if (ui && ui->isShown() && ui->isCanClick) ui->ClickAbility(0);
    Frames(1);
  }

  // Walks right and kills whatever stands until the level is won (or the frame budget ends).
  void PlayToWin(int maxFrames) {
    GameManager* gm = GameManager::THIS;
    for (int i = 0; i < maxFrames && !gm->isWinGame; ++i) {
      bool fighting = gm->currentLevel >= 0 && (gm->numberEnemySpawn > 0 || gm->isSpawning());
      VirtualInput::SetAxis("Horizontal", fighting ? 0.0f : 1.0f, VirtualInput::kBot);
      VirtualInput::SetAxis("Vertical", 0.0f, VirtualInput::kBot);
      if (fighting) kills += KillAll();
      PlayFrame();
    }
    VirtualInput::ReleaseSource(VirtualInput::kBot);
  }

  void WaitFor(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
  }
};

TEST_F(PlayLevelTest, NormalLevelRunsEveryChapterToTheWinPanelAndCreditsIt) {
  StartLevel(2);
  ASSERT_TRUE(Playable()) << "level 2 did not become playable";
  GameManager* gm = GameManager::THIS;
  EXPECT_EQ(gm->maxLevel, 4);
  EXPECT_EQ(gm->txtWorldMap->text(), "World 1-3");
  EXPECT_EQ(gm->levelMapData->trnCheckPoints.size(), 4u);
  const float coinsBefore = ObjectPooling::THIS->UserEmpty.totalCoin;

  PlayToWin(60 * 240);
  ASSERT_TRUE(gm->isWinGame) << "stopped in chapter " << gm->currentLevel << " with " << gm->numberEnemySpawn
                             << " enemies left";
  EXPECT_EQ(gm->currentLevel, 3);
  int creeps = 0;
  for (const auto& chapter : gm->levelData.listSpawnChapterInfor) {
    for (const auto& entry : chapter.listWaveInfor) creeps += entry.numberCreep;
  }
  EXPECT_EQ(kills, creeps) << "every creep of the definition spawns once and its kill counts once";
  WaitFor([gm] { return Shown(gm->cgWin); }, 60 * 20);
  ASSERT_TRUE(Shown(gm->cgWin));

  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 3);
  // Every pickup flies to the hero at the win, so the panel credits all that was dropped.
  EXPECT_FLOAT_EQ(ObjectPooling::THIS->UserEmpty.totalCoin - coinsBefore,
                  static_cast<float>(static_cast<int>(gm->totalCoinCollected)));
  std::vector<std::string> want = {"Lv_play_1.0.0_003"};
  for (int c = 1; c <= 4; ++c) {
    want.push_back("Lv_p_1.0.0_003_" + std::to_string(c));
    want.push_back("Lv_clear_1.0.0_" + std::to_string(c));
  }
  want.push_back("Lv_end_stage_1.0.0_003");
  want.push_back("Lv_win_1.0.0_003");
  EXPECT_TRUE(Subsequence(Events(), want)) << ::testing::PrintToString(Events());

  // The saved wallet is what the panel credited.
  Stop();
  ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 3);
  Preferences::Close();
}

TEST_F(PlayLevelTest, ChaptersCloseTheGateBehindAndOpenTheNextWhenCleared) {
  StartLevel(2);
  ASSERT_TRUE(Playable());
  GameManager* gm = GameManager::THIS;
  auto& gates = gm->levelMapData->listLaserGate;
  ASSERT_EQ(gates.size(), 4u);
  EXPECT_FALSE(gates[0]->isOn());
  EXPECT_TRUE(gates[1]->isOn());
  // Walk to the first checkpoint only.
  for (int i = 0; i < 60 * 20 && gm->currentLevel < 0; ++i) {
    VirtualInput::SetAxis("Horizontal", 1, VirtualInput::kBot);
    Frames(1);
  }
  VirtualInput::ReleaseSource(VirtualInput::kBot);
  ASSERT_EQ(gm->currentLevel, 0);
  EXPECT_TRUE(gates[0]->isOn()) << "the gate behind the hero closes";
  EXPECT_TRUE(gm->isOpenNextLaserGate);
  EXPECT_EQ(gm->currentGate, 1);
  EXPECT_FALSE(gm->objGo->activeSelf());
  WaitFor([gm] { return !gm->isSpawning() && (KillAll(), gm->numberEnemySpawn <= 0); }, 60 * 20);
  ASSERT_LE(gm->numberEnemySpawn, 0);
  EXPECT_FALSE(gates[1]->isOn()) << "the way on opens when the chapter is cleared";
  EXPECT_FALSE(gm->isOpenNextLaserGate);
  EXPECT_TRUE(gm->objGo->activeSelf());
}

TEST_F(PlayLevelTest, DefenseLevelCountsDownHoldsTheTimerAndWinsWhenItRunsOut) {
  StartLevel(3);
  ASSERT_TRUE(Playable());
  GameManager* gm = GameManager::THIS;
  EXPECT_TRUE(gm->objModeDefense->activeSelf());
  EXPECT_FALSE(gm->objModeNormal->activeSelf());
  EXPECT_EQ(gm->txtTimeDefense->text(), "1:00");
  EXPECT_EQ(gm->currentLevel, -1) << "the chapter starts after the countdown";
  Frames(60 * 3 + 5);
  EXPECT_EQ(gm->currentLevel, 0);
  // Kill as they come; an empty field before the time is up does not win. The reels of a
  // level-up pause the game, so the timer's 30 s are counted in game time.
  const float t0 = Time::time();
  for (int i = 0; i < 60 * 60 && Time::time() - t0 < 30.0f - 0.5f / 60; ++i) {
    KillAll();
    PlayFrame();
  }
  EXPECT_FALSE(gm->isWinGame);
  EXPECT_EQ(gm->txtTimeDefense->text(), "0:30") << "the timer runs in whole seconds";
  for (int i = 0; i < 60 * 40 && !gm->isWinGame; ++i) {
    KillAll();
    PlayFrame();
  }
  ASSERT_TRUE(gm->isWinGame);
  WaitFor([gm] { return Shown(gm->cgWin); }, 60 * 20);
  ASSERT_TRUE(Shown(gm->cgWin));
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), 4);
  EXPECT_TRUE(Subsequence(Events(), {"Lv_play_1.0.0_004", "Lv_p_1.0.0_004_1", "Lv_win_1.0.0_004"}))
      << ::testing::PrintToString(Events());
}

TEST_F(PlayLevelTest, DecliningTheReviveLeadsToTheLosePanelAndReplayRestartsTheLevel) {
  StartLevel(2);
  ASSERT_TRUE(Playable());
  GameManager* gm = GameManager::THIS;
  PlayerController::THIS->TakeDmg(1e7f);
  WaitFor([gm] { return Shown(gm->cgRevive); }, 60 * 5);
  ASSERT_TRUE(Shown(gm->cgRevive));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(gm->txtTimeRevive->text(), "5");
  Frames(61);
  EXPECT_EQ(gm->txtTimeRevive->text(), "4") << "the countdown runs in real time while paused";
  // No answer: after 5 s the offer declines itself.
  WaitFor([gm] { return Shown(gm->cgLose); }, 60 * 10);
  ASSERT_TRUE(Shown(gm->cgLose));
  EXPECT_FALSE(Shown(gm->cgRevive));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Subsequence(Events(), {"Lv_die_1.0.0_003", "Lv_die_1.0.0_003_0", "Lv_fail_1.0.0_003"}))
      << ::testing::PrintToString(Events());

  // The lose panel's buttons appear after its count-up; replay reloads the level in place.
  engine::ui::Button* replay = FindButton(gm->cgLose->gameObject(), "BtnReplay");
  ASSERT_NE(replay, nullptr);
  WaitFor([replay] { return replay->gameObject().activeInHierarchy(); }, 200);
  replay->Press();
  WaitFor([] { return Playable(); }, 60 * 20);
  ASSERT_TRUE(Playable());
  EXPECT_FALSE(Shown(gm->cgLose));
  EXPECT_FALSE(PlayerController::THIS->isDead);
  EXPECT_EQ(gm->currentLevel, -1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Subsequence(Events(), {"Lv_fail_1.0.0_003", "Lv_replay_1.0.0_003"}));
}

TEST_F(PlayLevelTest, WatchingTheReviveAdvertBringsTheHeroBackAtHalfHealth) {
  StartLevel(2);
  ASSERT_TRUE(Playable());
  GameManager* gm = GameManager::THIS;
  PlayerController* hero = PlayerController::THIS;
  hero->TakeDmg(1e7f);
  WaitFor([gm] { return Shown(gm->cgRevive); }, 60 * 5);
  ASSERT_TRUE(Shown(gm->cgRevive));
  engine::ui::Button* revive = FindButton(gm->cgRevive->gameObject(), "BtnRevive");
  ASSERT_NE(revive, nullptr);
  revive->Press();
  Frames(3);
  EXPECT_FALSE(Shown(gm->cgRevive));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hero->isDead);
  EXPECT_FLOAT_EQ(hero->currentHealth, hero->maxHealth * 0.5f);
  // The answered offer never declines itself afterwards.
  Frames(60 * 6);
  EXPECT_FALSE(Shown(gm->cgLose));
  for (const std::string& e : Events()) EXPECT_NE(e, "Lv_die_1.0.0_003_0");
}

TEST_F(PlayLevelTest, MapMissingEndsTheLoadWithAMessageAndAWayHome) {
  AssetsWithout noMap({"Level4"});  // level index 4 keeps its definition but loses its map
  StartLevel(4);
  GameManager* gm = GameManager::THIS;
  ASSERT_NE(gm, nullptr);
  WaitFor([gm] { return Shown(gm->cgLoadFault); }, 600);
  ASSERT_TRUE(Shown(gm->cgLoadFault));
  EXPECT_FALSE(gm->isLevelReady());
  EXPECT_NE(gm->txtLoadFault->text().find("level 5"), std::string::npos) << gm->txtLoadFault->text();
  engine::ui::Button* home = FindButton(gm->cgLoadFault->gameObject(), "BtnHome");
  ASSERT_NE(home, nullptr);
  home->Press();
  WaitFor([] { return SceneName() == "HomeScene"; }, 600);
  EXPECT_EQ(SceneName(), "HomeScene");
}

TEST_F(PlayLevelTest, MapWithFewerCheckpointsThanChaptersIsRefusedWithAMessage) {
  // A downloaded definition of level 2 with six chapters, for a map that has four.
  {
    ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
    nlohmann::json level =
        nlohmann::json::parse(std::ifstream(std::string(GUNNER_SOURCE_DIR) + "/data/LevelsData/Level2.json"));
    auto chapters = level["listSpawnChapterInfor"];
    chapters.push_back(chapters[0]);
    chapters.push_back(chapters[1]);
    level["listSpawnChapterInfor"] = chapters;
    Preferences::SetString("LevelData2", level.dump());
    Preferences::SetInt("FirstOpenGame", 1);  // not a fresh install, which would clear the store
    Preferences::Save();
    Preferences::Close();
  }
  StartLevel(2);
  GameManager* gm = GameManager::THIS;
  ASSERT_NE(gm, nullptr);
  WaitFor([gm] { return Shown(gm->cgLoadFault); }, 600);
  ASSERT_TRUE(Shown(gm->cgLoadFault));
  EXPECT_FALSE(gm->isLevelReady());
  const std::string& message = gm->txtLoadFault->text();
  EXPECT_NE(message.find("4 checkpoint(s) for 6 chapter(s)"), std::string::npos) << message;
  EXPECT_NE(message.find("4 spawn point(s) for 6 chapter(s)"), std::string::npos) << message;
}

}  // namespace
}  // namespace game::testing
