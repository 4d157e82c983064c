// Drones and bomb throwers in a real headless level: level index 2's map with its chapters
// filled with fliers and throwers (stored as a downloaded level definition), played by the
// autoplay bot with the starting gear until the level is won.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StaticValue.h"
#include "game/enemies/creeps/BombController.h"
#include "game/enemies/creeps/DroneController.h"
#include "game/enemies/projectiles/BombLandingMark.h"
#include "game/enemies/projectiles/BulletDrone.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::platform::Application;
using engine::runtime::GameObject;

constexpr int kLevel = 2;
constexpr int kFrameBudget = 60 * 300;

// Chapter by chapter: drones, then throwers, then both; tougher than the level's own creeps, so
// they live long enough to fight back.
struct Chapter {
  int drones;
  int bombs;
  float x;
  float y;
};
constexpr Chapter kChapters[] = {
    {3, 0, 1.0f, 3.0f}, {0, 3, 1.0f, 3.0f}, {2, 2, 1.1f, 3.0f}, {3, 2, 1.1f, 3.0f}};

std::string FlierLevel() {
  nlohmann::json chapters = nlohmann::json::array();
  for (const Chapter& c : kChapters) {
    nlohmann::json waves = nlohmann::json::array();
    if (c.drones) waves.push_back({{"creepID", 9}, {"numberCreep", c.drones}});
    if (c.bombs) waves.push_back({{"creepID", 10}, {"numberCreep", c.bombs}});
    chapters.push_back({{"listWaveInfor", waves}, {"xValue", c.x}, {"yValue", c.y}});
  }
  nlohmann::json level = {{"rightBoundariesCamera", 125.0},
                          {"fightMode", 0},
                          {"timeDefense", 60.0},
                          {"valueTakeDmg", 1.0},
                          {"listSpawnChapterInfor", chapters}};
  return level.dump();
}

class FliersLevel : public GameRun {
 protected:
  // What happened in the fight, seen frame by frame.
  struct Tally {
    int dronesKilled = 0;
    int bombersKilled = 0;
    int droneShots = 0;
    int bombMarks = 0;
  };

  // Counts each enemy's fall once per life, each shot and each landing mark as it appears.
  void Watch(Tally& t) {
    std::set<const void*> deadNow;
    std::set<const void*> activeNow;
    for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
      if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
      if (auto* d = obj->GetComponent<DroneController>(); d && d->isDead) {
        deadNow.insert(d);
        if (!dead_.count(d)) ++t.dronesKilled;
      }
      if (auto* b = obj->GetComponent<BombController>(); b && b->isDead) {
        deadNow.insert(b);
        if (!dead_.count(b)) ++t.bombersKilled;
      }
      if (auto* s = obj->GetComponent<BulletDrone>()) {
        activeNow.insert(s);
        if (!active_.count(s)) ++t.droneShots;
      }
      if (auto* m = obj->GetComponent<BombLandingMark>()) {
        activeNow.insert(m);
        if (!active_.count(m)) ++t.bombMarks;
      }
    }
    dead_ = std::move(deadNow);
    active_ = std::move(activeNow);
  }

  std::set<const void*> dead_;
  std::set<const void*> active_;
};

TEST_F(FliersLevel, TheHeroShootsDownTheDronesAndTheThrowersAndWins) {
  // A first start makes the install (it clears whatever it finds); the level definition is
  // stored after it, as a download would leave it.
  Boot();
  Frames(5);
  Stop();
  {
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dataDir, &error)) << error;
    engine::io::Preferences::SetString(StaticValue::LevelDataKey(kLevel), FlierLevel());
    ASSERT_TRUE(engine::io::Preferences::Save());
    engine::io::Preferences::Close();
  }
  LaunchOptions o = Options();
  o.autoplay = true;
  o.level = kLevel;
  o.app.seed = 1;
  Boot(o);

  Tally t;
  Application& app = Application::Instance();
  for (int i = 0; i < kFrameBudget && !app.quitRequested(); ++i) {
    engine::io::AssetLoader::WaitIdle();
    app.Step();
    Watch(t);
  }
  ASSERT_TRUE(app.quitRequested()) << "the bot did not finish the level in time";
  EXPECT_EQ(app.result(), "win");
  int drones = 0;
  int bombers = 0;
  for (const Chapter& c : kChapters) {
    drones += c.drones;
    bombers += c.bombs;
  }
  EXPECT_EQ(t.dronesKilled, drones);
  EXPECT_EQ(t.bombersKilled, bombers);
  // They fought back: aimed shots and bombs with their landing marks.
  EXPECT_GT(t.droneShots, 0);
  EXPECT_GT(t.bombMarks, 0);
}

}  // namespace
}  // namespace game::testing
