// The toilet head in the real game, headless: on level indices 14 and 19 the bot, holding the
// gear of a player who won the levels before (set through `gunner prefs set`), fights the boss
// through the player's own input and wins.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"
#include "game/core/GameManager.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/Skill3Vevedor.h"
#include "game/enemies/bosses/VedavezController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::platform::Application;
using engine::runtime::GameObject;

constexpr int kFrameBudget = 60 * 420;

// What the fight showed, gathered frame by frame.
struct Watch {
  VedavezController* boss = nullptr;
  std::set<EnemyState> states;
  int markFrames = 0;  // frames with a warning mark on the ground while the boss was out
  int blowFrames = 0;  // frames with a laser's or drop's blast or the beam live
  bool killed = false;

  void Look() {
    bool marks = false, blows = false;
    for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
      if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
      if (auto* b = obj->GetComponent<VedavezController>()) boss = b;
      if (obj->GetComponent<RocketWarning>()) marks = true;
      if (obj->name() == "VevedorAttack1Effect" || obj->name() == "VevedorAttack2Effect") blows = true;
    }
    const bool fight = boss && boss->gameObject().activeInHierarchy();
    if (fight) {
      states.insert(boss->currentEnemyState);
      killed = killed || boss->isDead;
      markFrames += marks;
      blowFrames += blows || (boss->skill3Vevedor && boss->skill3Vevedor->isArmed());
    }
  }
};

class BossToiletTest : public GameRun, public ::testing::WithParamInterface<int> {
 protected:
  // One `gunner prefs set` command, run as the command line runs it.
  void PrefsSet(const std::string& key, const std::string& value, bool text = true) {
    const std::string dir = dataDir.string();
    std::vector<const char*> argv = {"gunner",    "prefs",     "set",        "--data-dir",
                                     dir.c_str(), key.c_str(), value.c_str()};
    if (text) argv.push_back("--string");
    std::string error;
    auto o = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &error);
    ASSERT_TRUE(o.has_value()) << error;
    ASSERT_EQ(RunCommand(*o), 0) << key;
  }

  // The gear of a player who won the levels before level index n: the AK at gun level
  // min(20, n) and the starting character at level min(10, n / 2), written into the records a
  // first boot stores, and the skill rocket won on level index 1.
  void GiveGear(int n) {
    Boot();
    Frames(5);
    Stop();
    ASSERT_TRUE(engine::io::Preferences::Open(dataDir, nullptr));
    const std::string heroesText = engine::io::Preferences::GetString("PlayerDataUpgrade");
    std::string gunsText = engine::io::Preferences::GetString("GunDataUpgrade");
    engine::io::Preferences::Close();
    if (gunsText.empty()) {
      std::ifstream f(std::string(GUNNER_SOURCE_DIR) + "/data/PlayerData/GunDataUpgrade.json");
      gunsText.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    auto guns = nlohmann::json::parse(gunsText, nullptr, false);
    auto heroes = nlohmann::json::parse(heroesText, nullptr, false);
    ASSERT_TRUE(guns.is_object() && heroes.is_object());
    for (auto& g : guns["listGunUpgrade"]) {
      if (g["gunType"] == 0) g["gunLevel"] = std::min(20, n);
    }
    for (auto& h : heroes["listPlayerUpgrade"]) {
      if (h["characterType"] == 0) h["characterLevel"] = std::min(10, n / 2);
    }
    PrefsSet("GunDataUpgrade", guns.dump());
    PrefsSet("PlayerDataUpgrade", heroes.dump());
    PrefsSet("Rocket", "1", false);
  }

  // Plays level index n under autoplay until the bot ends the run; true when it was won.
  bool PlayLevel(int n, uint64_t seed, Watch& w, int budget = kFrameBudget) {
    LaunchOptions o = Options();
    o.autoplay = true;
    o.level = n;
    o.app.seed = seed;
    Boot(o);
    Application& app = Application::Instance();
    for (int i = 0; i < budget && !app.quitRequested(); ++i) {
      Frames(1);
      w.Look();
    }
    const bool won = app.quitRequested() && app.result() == "win";
    return won;
  }
};

// Seed 1 in full: the boss came, fought back with warned blows, died and was removed, and the
// level was won.
TEST_P(BossToiletTest, BotKillsTheToiletHeadWithThePlayersGearAndWins) {
  const int level = GetParam();
  GiveGear(level);
  Watch w;
  const bool won = PlayLevel(level, 1, w);
  ASSERT_NE(w.boss, nullptr) << "no toilet head came";
  EXPECT_EQ(w.boss->enemyID, CreepID::Vevedor);
  EXPECT_TRUE(won);
  EXPECT_TRUE(w.killed);
  EXPECT_TRUE(w.states.count(EnemyState::Run));
  EXPECT_TRUE(w.states.count(EnemyState::Attack1) || w.states.count(EnemyState::Attack2));
  EXPECT_GT(w.markFrames, 0);
  EXPECT_GT(w.blowFrames, 0) << "no blow of the boss ever landed";
  EXPECT_FALSE(w.boss->gameObject().activeSelf()) << "the body was removed";
  EXPECT_EQ(engine::runtime::Time::timeScale(), 1) << "the death's slow motion ended";
  ASSERT_NE(GameManager::THIS, nullptr);
  EXPECT_TRUE(GameManager::THIS->isWinGame);
}

// More seeds: the bot reaches the boss, beats it and wins every time.
TEST_P(BossToiletTest, BotWinsForMoreSeeds) {
  const int level = GetParam();
  GiveGear(level);
  for (uint64_t seed = 2; seed <= 4; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Watch w;
    const bool won = PlayLevel(level, seed, w);
    Stop();
    EXPECT_NE(w.boss, nullptr);
    EXPECT_TRUE(w.killed);
    EXPECT_TRUE(won);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BossToiletTest, ::testing::Values(14, 19),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Level" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace game::testing
