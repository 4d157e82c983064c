// The box monster in the real game, headless: on level indices 9 and 18, with the gear of a
// player who won the levels before (the AK at gun level min(20, N), the starting character at
// level min(10, N / 2), stored as `gunner prefs set` stores them), the bot fights it to its death
// through the player's own input and wins, with seed 1 and most seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/io/JsonMapper.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/core/SavedState.h"
#include "game/core/StaticValue.h"
#include "game/enemies/bosses/BoxiBoxController.h"
#include "game/hero/PlayerController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::platform::Application;
using engine::runtime::GameObject;

constexpr int kFrameBudget = 60 * 300;
constexpr uint64_t kSeeds = 3;

// What the fight showed, gathered frame by frame.
struct Watch {
  // Valid only while the game runs; what the checks read after Stop() is copied out below.
  BoxiBoxController* boss = nullptr;
  bool sawBoss = false;
  CreepID bossId = CreepID::JumboJosh;
  std::set<EnemyState> states;
  int strikes = 0;  // strikes started
  bool killed = false;
  bool wasAttacking = false;

  void Look() {
    if (!boss) {
      for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
        if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
        if (auto* b = obj->GetComponent<BoxiBoxController>()) boss = b;
      }
      if (boss) {
        sawBoss = true;
        bossId = boss->enemyID;
      }
    }
    if (!boss || !boss->gameObject().activeInHierarchy()) return;
    states.insert(boss->currentEnemyState);
    if (boss->isUsingAttack && !wasAttacking) ++strikes;
    wasAttacking = boss->isUsingAttack;
    killed = killed || (boss->isDead && boss->health <= 0);
  }
};

class BossBoxiTest : public GameRun, public ::testing::WithParamInterface<int> {
 protected:
  // A first boot makes the store; the gear is then written into its upgrade tables.
  void WearGearOfLevel(int level) {
    Boot();
    Frames(5);
    Stop();
    ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
    GunDataUpgrade guns = SavedState::LoadShippedGunUpgrades();
    PlayerDataUpgrade players = SavedState::LoadShippedPlayerUpgrades();
    ASSERT_FALSE(guns.listGunUpgrade.empty());
    ASSERT_FALSE(players.listPlayerUpgrade.empty());
    GunUpgradeElement* ak = guns.GetGunElementData(GunType::AK);
    PlayerUpgradeElement* first = players.GetPlayerElementData(CharacterType::CameraGunner);
    ASSERT_NE(ak, nullptr);
    ASSERT_NE(first, nullptr);
    ak->gunLevel = std::min(20, level);
    first->characterLevel = std::min(10, level / 2);
    Preferences::SetString(StaticValue::GunData, engine::io::ToJsonString(guns));
    Preferences::SetString(StaticValue::PlayerData, engine::io::ToJsonString(players));
    Preferences::Save();
    Preferences::Close();
  }

  struct Outcome {
    bool won = false;
    Watch watch;
  };

  Outcome Play(int level, uint64_t seed) {
    Outcome out;
    LaunchOptions o = Options();
    o.autoplay = true;
    o.level = level;
    o.app.seed = seed;
    Boot(o);
    Application& app = Application::Instance();
    for (int i = 0; i < kFrameBudget && !app.quitRequested(); ++i) {
      Frames(1);
      out.watch.Look();
    }
    out.won = app.quitRequested() && app.result() == "win";
    if (out.won) {
      EXPECT_EQ(engine::runtime::Time::timeScale(), 1) << "the death's slow motion ended";
      EXPECT_TRUE(GameManager::THIS && GameManager::THIS->isWinGame);
      if (PlayerController::THIS) {
        EXPECT_EQ(PlayerController::THIS->indexGunUsing, static_cast<int>(GunType::AK));
      }
    }
    Stop();
    return out;
  }
};

TEST_P(BossBoxiTest, BotBeatsTheBoxMonsterWithTheGearOfThePreviousLevels) {
  const int level = GetParam();
  int wins = 0;
  int strikes = 0;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(::testing::Message() << "level index " << level << ", seed " << seed);
    if (seed > 1) {
      TearDown();
      SetUp();
    }
    WearGearOfLevel(level);
    const Outcome r = Play(level, seed);
    wins += r.won ? 1 : 0;
    strikes += r.watch.strikes;
    if (seed == 1) {
      EXPECT_TRUE(r.won) << "seed 1 must win";
      ASSERT_TRUE(r.watch.sawBoss) << "no box monster came";
      EXPECT_EQ(r.watch.bossId, CreepID::BoxiBoo);
      EXPECT_TRUE(r.watch.killed) << "fought to its death";
      EXPECT_TRUE(r.watch.states.count(EnemyState::Run)) << "it never chased";
    }
  }
  // A hero that keeps its range and no longer wastes shots on the pickups in between may end a
  // fight before the first blow; over the seeds the boss must still strike.
  EXPECT_GT(strikes, 0) << "it never struck at the hero";
  EXPECT_GE(wins, 2) << "won " << wins << " of " << kSeeds << " seeds";
}

INSTANTIATE_TEST_SUITE_P(BoxMonsterLevels, BossBoxiTest, ::testing::Values(9, 18),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "LevelIndex" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace game::testing
