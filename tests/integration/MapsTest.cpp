// Every level's map boots in the real game: it builds with every component it names, the level
// controller finds a spawn point, checkpoint and laser gate where each chapter needs one, protect
// levels have their exit gate and allies, and the hero starts short of the first checkpoint.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/ally/CageRescueController.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelMapData.h"
#include "game/level/WallDefenseController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

struct MapCase {
  int level;
};

void PrintTo(const MapCase& c, std::ostream* os) {
  *os << "level index " << c.level;
}

class MapsBootTest : public GameRun, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapsBootTest, BuildsAndGivesTheLevelControllerWhatEachChapterNeeds) {
  const int index = GetParam().level;
  LaunchOptions o = Options();
  o.level = index;
  Boot(o);
  GameManager* gm = nullptr;
  for (int i = 0; i < 1200; ++i) {
    Frames(1);
    gm = GameManager::THIS;
    if (gm && (gm->isLevelReady() || !gm->loadFault().empty())) break;
  }
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->loadFault().empty()) << gm->loadFault();
  ASSERT_TRUE(gm->isLevelReady());
  LevelMapData* map = gm->levelMapData;
  ASSERT_NE(map, nullptr);

  const std::size_t chapters = gm->levelData.listSpawnChapterInfor.size();
  const FightMode mode = gm->levelData.fightMode;
  EXPECT_GE(map->trnSpawnPoints.size(), chapters);
  const auto cages = engine::runtime::GameObject::FindObjectsOfType<CageRescueController>();
  if (mode == FightMode::Defense) {
    EXPECT_TRUE(map->trnCheckPoints.empty());
    EXPECT_NE(engine::runtime::GameObject::FindObjectOfType<WallDefenseController>(), nullptr);
    return;
  }
  ASSERT_EQ(map->trnCheckPoints.size(), chapters);
  EXPECT_EQ(map->listLaserGate.size(), chapters) << "one gate ahead of each chapter's checkpoint";
  ASSERT_NE(PlayerController::THIS, nullptr);
  EXPECT_LT(PlayerController::THIS->startPoint.x, map->trnCheckPoints[0]->position().x);
  for (std::size_t k = 0; k < chapters; ++k) {
    EXPECT_GT(map->trnSpawnPoints[k]->position().x, map->trnCheckPoints[k]->position().x) << "chapter " << k;
    EXPECT_LT(map->trnSpawnPoints[k]->position().x, gm->rightBoundary) << "chapter " << k;
  }
  if (mode == FightMode::Protect) {
    ASSERT_NE(map->trnGate, nullptr);
    EXPECT_GT(map->trnGate->position().x, map->trnCheckPoints.back()->position().x);
    EXPECT_FALSE(cages.empty()) << "someone has to walk to the exit";
  } else {
    EXPECT_EQ(map->trnGate, nullptr);
  }
  // The first-run levels: the caged ally of level index 0, the rocket level's ally.
  if (index <= 1) {
    EXPECT_EQ(cages.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, MapsBootTest,
                         ::testing::Values(MapCase{0}, MapCase{1}, MapCase{2}, MapCase{3}, MapCase{4},
                                           MapCase{5}, MapCase{6}, MapCase{7}, MapCase{8}, MapCase{9},
                                           MapCase{10}, MapCase{11}, MapCase{12}, MapCase{13}, MapCase{14},
                                           MapCase{15}, MapCase{16}, MapCase{17}, MapCase{18}, MapCase{19}),
                         [](const ::testing::TestParamInfo<MapCase>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace game::testing
