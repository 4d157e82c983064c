// Rescued allies in the real play scene under the autoplay bot: the hero shoots a caged ally
// free on the way and the ally fights beside it to the win; in a protect level the cleared
// level finishes only when an ally has walked to the exit gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/ally/AIController.h"
#include "game/ally/AIState.h"
#include "game/ally/CageRescueController.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelMapData.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::platform::Application;
using engine::runtime::GameObject;
using engine::runtime::Vec2;

constexpr int kFrameBudget = 60 * 400;
constexpr int kObstaclesChild = 4;

class AllyPlayTest : public GameRun {
 protected:
  void BootAutoplay(int level, uint64_t seed) {
    LaunchOptions o = Options();
    o.autoplay = true;
    o.level = level;
    o.app.seed = seed;
    Boot(o);
    for (int i = 0; i < 900 && !Playing(); ++i) Frames(1);
  }
  static bool Playing() {
    return GameManager::THIS && GameManager::THIS->isLevelReady() && PlayerController::THIS &&
           !PlayerController::THIS->isLockMove;
  }

  // The map's own cage when it has one; otherwise one placed in the map ahead of the hero, on
  // the street's middle row.
  static CageRescueController* CageAhead() {
    if (auto* cage = GameObject::FindObjectOfType<CageRescueController>()) return cage;
    GameManager* gm = GameManager::THIS;
    if (!gm || !gm->objLevelMap || !PlayerController::THIS) return nullptr;
    engine::runtime::Transform& map = gm->objLevelMap->transform();
    engine::runtime::Transform* parent =
        map.childCount() > kObstaclesChild ? map.GetChild(kObstaclesChild) : &map;
    std::string error;
    GameObject* obj = engine::io::Prefab::Instantiate("objects/Cage", &parent->gameObject(), &error);
    EXPECT_NE(obj, nullptr) << error;
    if (!obj) return nullptr;
    obj->transform().SetPosition({PlayerController::THIS->transform().position().x + 4.5f, -1.6f});
    return obj->GetComponent<CageRescueController>();
  }

  // Steps until the run ends, calling `watch` every frame.
  template <class F>
  static bool RunUntilQuit(F&& watch) {
    Application& app = Application::Instance();
    for (int i = 0; i < kFrameBudget && !app.quitRequested(); ++i) {
      engine::io::AssetLoader::WaitIdle();
      app.Step();
      watch();
    }
    return app.quitRequested();
  }
};

TEST_F(AllyPlayTest, TheHeroFreesACagedAllyWhoThenFightsBesideItToTheWin) {
  BootAutoplay(2, 1);
  ASSERT_TRUE(Playing());
  CageRescueController* cage = CageAhead();
  ASSERT_NE(cage, nullptr);
  AIController* ally = cage->aiController;
  ASSERT_NE(ally, nullptr);
  ASSERT_FALSE(ally->isRecue);

  int freedAtChapter = -2;
  int attackFrames = 0;
  int allyShots = 0;
  int fightFrames = 0;
  float distanceSum = 0;
  const bool ended = RunUntilQuit([&] {
    GameManager* gm = GameManager::THIS;
    PlayerController* hero = PlayerController::THIS;
    if (!gm || !hero) return;
    if (ally->isRecue && freedAtChapter == -2) freedAtChapter = gm->currentLevel;
    if (!ally->isRecue || ally->isScare || gm->isWinGame) return;
    if (gm->numberEnemySpawn <= 0) return;
    ++fightFrames;
    distanceSum += (ally->transform().position() - hero->transform().position()).Length();
    if (ally->currentState == static_cast<int>(AIState::Attack)) ++attackFrames;
    for (BulletBase* b : GameObject::FindObjectsOfType<BulletBase>())
      if (!b->isBulletPlayer) ++allyShots;
  });
  ASSERT_TRUE(ended) << "the bot did not end the run";
  EXPECT_EQ(Application::Instance().result(), "win");
  EXPECT_TRUE(cage->isDead) << "the cage was never broken";
  EXPECT_TRUE(ally->isRecue);
  EXPECT_GT(freedAtChapter, -2);
  ASSERT_NE(PlayerController::THIS, nullptr);
  const auto& list = PlayerController::THIS->listObjectAI;
  EXPECT_NE(std::find(list.begin(), list.end(), &ally->gameObject()), list.end());
  // It fought beside the hero: attacks and shots of its own while enemies were about, staying
  // close on the whole.
  ASSERT_GT(fightFrames, 0);
  EXPECT_GT(attackFrames, 0);
  EXPECT_GT(allyShots, 0);
  EXPECT_LT(distanceSum / static_cast<float>(fightFrames), AIController::kRunRadius + 1.5f);
  // And cheered at the win.
  EXPECT_TRUE(ally->isScare);
}

TEST_F(AllyPlayTest, AClearedProtectLevelFinishesWhenAnAllyReachesTheGate) {
  // A normal level's map played as a protect level: the ally waits in the open and the gate is
  // at the map's far end.
  BootAutoplay(2, 2);
  ASSERT_TRUE(Playing());
  GameManager* gm = GameManager::THIS;
  gm->levelData.fightMode = FightMode::Protect;
  ObjectPooling::THIS->fightMode = static_cast<int>(FightMode::Protect);
  CageRescueController* cage = CageAhead();
  ASSERT_NE(cage, nullptr);
  AIController* ally = cage->aiController;
  ASSERT_NE(gm->levelMapData, nullptr);
  GameObject* gate = GameObject::Create("ExitGate", gm->objLevelMap);
  gate->transform().SetPosition({gm->rightBoundary > 0 ? gm->rightBoundary - 2 : 60.0f, -1.6f});
  gm->levelMapData->trnGate = &gate->transform();

  bool sentToGate = false;
  bool finishedBeforeArrival = false;
  const bool ended = RunUntilQuit([&] {
    if (ally->isWin) sentToGate = true;
    if (GameManager::THIS && GameManager::THIS->isWinProtect && ally->gameObject().activeSelf())
      finishedBeforeArrival = true;
  });
  ASSERT_TRUE(ended) << "the bot did not end the run";
  EXPECT_EQ(Application::Instance().result(), "win");
  EXPECT_TRUE(ally->isRecue);
  EXPECT_TRUE(sentToGate);
  EXPECT_FALSE(finishedBeforeArrival);
  EXPECT_TRUE(GameManager::THIS->isWinProtect);
  EXPECT_FALSE(ally->gameObject().activeSelf());
  EXPECT_LT((ally->transform().position() - gate->transform().position()).Length(), 0.01f);
}

}  // namespace
}  // namespace game::testing
