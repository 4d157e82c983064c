// The train spider in the real game, headless: on level index 4 the bot fights the grey spider to
// its death through the player's own input (every attack of the boss warned and stepped out of),
// and the level is won.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/app/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/SpiderTrainController.h"
#include "game/enemies/projectiles/SpiderRocketExplosion.h"
#include "game/hero/PlayerController.h"
#include "game/level/BossWarning.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::platform::Application;
using engine::runtime::GameObject;

constexpr int kFrameBudget = 60 * 300;

// What the fight showed, gathered frame by frame.
struct Watch {
  SpiderTrainController* boss = nullptr;
  std::set<EnemyState> states;
  int rocketWarnings = 0;  // frames with a rocket's landing mark on the ground
  int leapWarnings = 0;    // frames with the leap's warning on the ground
  float lowestHealthFraction = 1;
  bool retreated = false;
  bool talked = false;
  bool killed = false;
  int rocketBlasts = 0;  // frames with a rocket's blast on the ground
  int leapLandings = 0;  // frames with the leap's landing box open

  void Look() {
    for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
      if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
      if (auto* b = obj->GetComponent<SpiderTrainController>()) boss = b;
      if (obj->GetComponent<RocketWarning>()) ++rocketWarnings;
      if (obj->GetComponent<BossWarning>()) ++leapWarnings;
      if (obj->GetComponent<SpiderRocketExplosion>()) ++rocketBlasts;
    }
    if (boss && boss->gameObject().activeInHierarchy()) {
      states.insert(boss->currentEnemyState);
      if (boss->maxHealth > 0)
        lowestHealthFraction = std::min(lowestHealthFraction, boss->health / boss->maxHealth);
      retreated = retreated || boss->isRetreating();
      talked = talked || boss->isTalking();
      killed = killed || (boss->isDead && !boss->isRetreating());
    }
    if (boss && boss->boxAttack3 && boss->boxAttack3->activeInHierarchy()) ++leapLandings;
  }
};

class BossSpiderTest : public GameRun {
 protected:
  LaunchOptions AutoplayAt(int level) {
    LaunchOptions o = Options();
    o.autoplay = true;
    o.level = level;
    return o;
  }
  // Steps until the bot ends the run, watching the fight; true when it ended it.
  static bool Play(Watch& w, int budget) {
    Application& app = Application::Instance();
    for (int i = 0; i < budget && !app.quitRequested(); ++i) {
      engine::io::AssetLoader::WaitIdle();
      app.Step();
      w.Look();
    }
    return app.quitRequested();
  }
};

TEST_F(BossSpiderTest, BotKillsTheGreySpiderOfLevelIndex4AndWins) {
  Boot(AutoplayAt(4));
  Watch w;
  ASSERT_TRUE(Play(w, kFrameBudget)) << "the bot did not end the run";
  ASSERT_NE(w.boss, nullptr) << "no train spider came";
  EXPECT_EQ(w.boss->enemyID, CreepID::SpiderTrainGray);
  EXPECT_EQ(Application::Instance().result(), "win");
  EXPECT_TRUE(w.killed) << "fought to the end, not broken off";
  EXPECT_FALSE(w.retreated);
  EXPECT_LE(w.lowestHealthFraction, 0);
  // It fought back with all three attacks, each warned on the ground where it would land.
  for (EnemyState s : {EnemyState::Run, EnemyState::Attack2, EnemyState::Attack3}) {
    EXPECT_TRUE(w.states.count(s)) << "never in state " << static_cast<int>(s);
  }
  EXPECT_GT(w.rocketWarnings, 0);
  EXPECT_GT(w.leapWarnings, 0);
  // The blows came down where they were warned; the bot steps out of them, so they need not
  // touch the hero.
  EXPECT_GT(w.rocketBlasts, 0) << "no rocket came down";
  EXPECT_GT(w.leapLandings, 0) << "no leap landed";
  EXPECT_FALSE(w.boss->gameObject().activeSelf()) << "the body was removed";
  EXPECT_EQ(engine::runtime::Time::timeScale(), 1) << "the death's slow motion ended";
  ASSERT_NE(GameManager::THIS, nullptr);
  EXPECT_EQ(GameManager::THIS->currentLevel + 1, GameManager::THIS->maxLevel);
  EXPECT_TRUE(GameManager::THIS->isWinGame);
}

}  // namespace
}  // namespace game::testing
