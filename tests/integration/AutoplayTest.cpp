// The autoplay bot plays the real game headless through the player's own input: it has to win
// the first playable levels with the starting gear, leave the analytics trail of a whole level
// and the credited wallet and level counter behind, take the revive offer, end a lost run once
// the lose panel has credited, and leave a level that cannot be loaded through its way home.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "game/app/AutoplayBot.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"
#include "support/AssetsWithout.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::platform::Application;

// A level takes the bot two minutes of game time at most; the budget leaves room for a revive.
constexpr int kFrameBudget = 60 * 240;

std::vector<std::string> EventNames(const std::string& path) {
  std::vector<std::string> names;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("name") && j["name"].is_string()) names.push_back(j["name"]);
  }
  return names;
}

// True when `wanted` appears in `events` in this order (other events may come between).
bool Subsequence(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
  std::size_t k = 0;
  for (const std::string& e : events) {
    if (k < wanted.size() && e == wanted[k]) ++k;
  }
  return k == wanted.size();
}

std::string ThreeDigits(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

class AutoplayTest : public GameRun {
 protected:
  std::string analyticsPath;

  LaunchOptions AutoplayOptions(int level, uint64_t seed) {
    LaunchOptions o = Options();
    o.autoplay = true;
    o.level = level;
    o.app.seed = seed;
    analyticsPath = (dataDir / "analytics.jsonl").string();
    o.analyticsOut = analyticsPath;
    return o;
  }

  // Steps until the bot ends the run (or the budget runs out); true when it ended it.
  static bool RunUntilQuit(int budget) {
    Application& app = Application::Instance();
    for (int i = 0; i < budget && !app.quitRequested(); ++i) {
      engine::io::AssetLoader::WaitIdle();
      app.Step();
    }
    return app.quitRequested();
  }

  static AutoplayBot* Bot() { return engine::runtime::GameObject::FindObjectOfType<AutoplayBot>(); }
};

struct LevelSeed {
  int level;
  uint64_t seed;
};

void PrintTo(const LevelSeed& p, std::ostream* os) {
  *os << "level index " << p.level << ", seed " << p.seed;
}

class AutoplayWinTest : public AutoplayTest, public ::testing::WithParamInterface<LevelSeed> {};

TEST_P(AutoplayWinTest, WinsWithTheStartingGearAndLeavesTheLevelsTrailAndRewards) {
  const LevelSeed p = GetParam();
  Boot(AutoplayOptions(p.level, p.seed));
  for (int i = 0; i < 600 && !(ObjectPooling::THIS && GameManager::THIS && GameManager::THIS->isLevelReady());
       ++i)
    Frames(1);
  ASSERT_NE(GameManager::THIS, nullptr);
  ASSERT_TRUE(GameManager::THIS->isLevelReady());
  const float coinsBefore = ObjectPooling::THIS->UserEmpty.totalCoin;

  ASSERT_TRUE(RunUntilQuit(kFrameBudget)) << "the bot did not end the run; it was " << Bot()->stage()
                                          << " in chapter " << GameManager::THIS->currentLevel;
  ASSERT_EQ(Application::Instance().result(), "win")
      << "lost in chapter " << GameManager::THIS->currentLevel << " with "
      << GameManager::THIS->numberEnemySpawn << " enemies left, after " << Bot()->revivesTaken()
      << " revive(s)";
  EXPECT_EQ(Bot()->stage(), "done");

  // The trail of the level: each chapter's start and clear, the end of the stage in a normal
  // level (a defense level has one chapter, cleared by holding out), the win panel's event.
  GameManager* gm = GameManager::THIS;
  const std::string v = ObjectPooling::THIS->versionCode;
  const std::string number = ThreeDigits(p.level + 1);
  const bool defense = gm->levelData.fightMode == FightMode::Defense;
  std::vector<std::string> want = {"Lv_play_" + v + "_" + number};
  for (int c = 1; c <= gm->maxLevel; ++c) {
    want.push_back("Lv_p_" + v + "_" + number + "_" + std::to_string(c));
    if (!defense) want.push_back("Lv_clear_" + v + "_" + std::to_string(c));
  }
  if (!defense) want.push_back("Lv_end_stage_" + v + "_" + number);
  want.push_back("Lv_win_" + v + "_" + number);
  EXPECT_TRUE(Subsequence(EventNames(analyticsPath), want))
      << ::testing::PrintToString(EventNames(analyticsPath));

  // The panel credited what the level dropped (every pickup flies to the hero at the win).
  const float collected = static_cast<float>(static_cast<int>(gm->totalCoinCollected));
  EXPECT_GT(collected, 0);
  Stop();
  ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
  EXPECT_EQ(Preferences::GetInt("IndexMap", 0), p.level + 1);
  auto wallet = nlohmann::json::parse(Preferences::GetString("UserEmpty"), nullptr, false);
  Preferences::Close();
  ASSERT_TRUE(wallet.is_object() && wallet.contains("totalCoin")) << wallet.dump();
  EXPECT_GE(wallet["totalCoin"].get<float>() - coinsBefore, collected);
}

INSTANTIATE_TEST_SUITE_P(LevelsTwoAndThree, AutoplayWinTest,
                         ::testing::Values(LevelSeed{2, 1}, LevelSeed{2, 2}, LevelSeed{2, 3}, LevelSeed{3, 1},
                                           LevelSeed{3, 2}, LevelSeed{3, 3}),
                         [](const ::testing::TestParamInfo<LevelSeed>& param) {
                           return "Level" + std::to_string(param.param.level) + "Seed" +
                                  std::to_string(param.param.seed);
                         });

TEST_F(AutoplayTest, TakesTheReviveOfferThenEndsTheRunOnceTheLosePanelHasCredited) {
  Boot(AutoplayOptions(2, 1));
  auto playing = [] { return Bot() && Bot()->stage() == "playing"; };
  for (int i = 0; i < 1200 && !playing(); ++i) Frames(1);
  ASSERT_TRUE(playing());
  // The test, not the bot, brings the hero down twice.
  PlayerController::THIS->TakeDmg(1e7f);
  for (int i = 0; i < 60 * 5 && Bot()->stage() != "revive"; ++i) Frames(1);
  ASSERT_EQ(Bot()->stage(), "revive") << "the offer opens once the camera has closed in";
  for (int i = 0; i < 60 * 10 && !playing(); ++i) Frames(1);
  ASSERT_TRUE(playing()) << "the bot is " << Bot()->stage();
  EXPECT_EQ(Bot()->revivesTaken(), 1);
  EXPECT_FALSE(PlayerController::THIS->isDead);
  Frames(60 * 3);  // past the revive's invulnerability
  PlayerController::THIS->TakeDmg(1e7f);
  ASSERT_TRUE(RunUntilQuit(60 * 20));
  EXPECT_EQ(Application::Instance().result(), "lose");
  EXPECT_TRUE(Subsequence(EventNames(analyticsPath),
                          {"Lv_die_1.0.0_003", "Lv_revive_1.0.0_003_0", "Lv_fail_1.0.0_003"}))
      << ::testing::PrintToString(EventNames(analyticsPath));
}

TEST_F(AutoplayTest, LeavesALevelThatCannotBeLoadedThroughItsWayHome) {
  AssetsWithout noMap({"Level4"});  // level index 4 keeps its definition but loses its map
  Boot(AutoplayOptions(4, 1));
  ASSERT_TRUE(RunUntilQuit(60 * 30));
  EXPECT_EQ(Application::Instance().result(), "quit");
  EXPECT_EQ(SceneName(), "HomeScene");
  EXPECT_GE(Bot()->tapsMade(), 1);
}

TEST_F(AutoplayTest, TheCommandLineRunReportsTheResult) {
  const char* build = std::getenv("GUNNER_BUILD_DIR");
  if (!build) GTEST_SKIP() << "GUNNER_BUILD_DIR is not set";
  const std::filesystem::path binary = std::filesystem::path(build) / "gunner";
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no game binary at " << binary;
  const std::filesystem::path report = dataDir / "report.json";
  const std::string command =
      "'" + binary.string() + "' --headless --autoplay --level 2 --seed 1 --max-seconds 400" +
      " --data-dir '" + dataDir.string() + "' --report '" + report.string() + "'" + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto r = nlohmann::json::parse(std::ifstream(report), nullptr, false);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["result"], "win");
  EXPECT_EQ(r["level"], 2);
  EXPECT_EQ(r["scene"], "GamePlay");
}

}  // namespace
}  // namespace game::testing
