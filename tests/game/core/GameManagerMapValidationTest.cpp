// Level maps against their definitions: the layout the level controller reads, the spawn points
// and checkpoints every chapter needs, prefabs that must exist, and the fault lines of
// validate-data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/io/Resources.h"
#include "game/core/DataValidator.h"
#include "game/core/GameManager.h"
#include "game/level/MapValidation.h"

namespace game {
namespace {

using nlohmann::json;

// A map whose road is otherwise sound: points 30 apart along it, working checkpoints, the wall
// a defense level needs.
json Map(int gates, int spawns, int checks) {
  // Builds n numbered children, 30 apart from a starting x. Checkpoints start at 12 and spawn
  // points at 22, so each checkpoint lies 10 before the spawn point of the same index. Checkpoints
  // also get a trigger body, 1 wide and 9 high, and the CheckPoint component.
  auto kids = [](int n, const char* name, float first, bool checkpoint) {
    json list = json::array();
    for (int i = 0; i < n; ++i) {
      json kid = {{"name", name + std::to_string(i)},
                  {"localPosition", {{"x", first + 30.0f * i}, {"y", 0}}}};
      if (checkpoint)
        kid["components"] = json::array(
            {{{"type", "LevelBody"}, {"fields", {{"size", {{"x", 1.0}, {"y", 9.0}}}, {"isTrigger", true}}}},
             {{"type", "CheckPoint"}}});
      list.push_back(kid);
    }
    return list;
  };
  // The order of the children matters: the tests below reach Environment as index 0 and cut the
  // list off from CheckPoints, index 3.
  return {
      {"name", "Level9"},
      {"components", json::array({{{"type", "LevelMapData"}}})},
      {"children",
       json::array({{{"name", "Environment"}},
                    {{"name", "Gates"}, {"children", kids(gates, "Gate", 7, false)}},
                    {{"name", "SpawnPoints"}, {"children", kids(spawns, "SpawnPoint", 22, false)}},
                    {{"name", "CheckPoints"}, {"children", kids(checks, "CheckPoint", 12, true)}},
                    {{"name", "Obstacles"},
                     {"children", json::array({{{"name", "Wall"}, {"prefab", "objects/WallDefense"}}})}}})}};
}

// The chapters stay empty because the map check is tested on their number. The boundary of 200
// leaves room for the longest map used here: six checkpoints end at 12 + 5 x 30 = 162.
LevelData Level(int chapters, FightMode mode) {
  LevelData level;
  level.rightBoundariesCamera = 200;
  level.fightMode = mode;
  level.listSpawnChapterInfor.resize(static_cast<std::size_t>(chapters));
  return level;
}

TEST(MapValidation, ShippedMapsMatchTheirLevels) {
  for (int index : {2, 3}) {
    std::string error;
    auto doc = engine::io::Resources::LoadAssetJsonShared("prefabs/Level" + std::to_string(index), &error);
    ASSERT_TRUE(doc) << error;
    LevelData level;
    ASSERT_TRUE(LevelData::LoadShipped(index, level, &error)) << error;
    DataValidator::Faults faults;
    // The map and the definition come from different roots, so this catches one being changed
    // without the other.
    CheckLevelMap(*doc, level, "Level" + std::to_string(index), faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }
  MapLayout layout;
  std::string error;
  ASSERT_TRUE(
      ReadMapLayout(*engine::io::Resources::LoadAssetJsonShared("prefabs/Level2", &error), layout, &error));
  EXPECT_EQ(layout.gates, 4);
  EXPECT_EQ(layout.spawnPoints, 4);
  EXPECT_EQ(layout.checkPoints, 4);
}

TEST(MapValidation, EveryChapterNeedsASpawnPointAndOutsideDefenseACheckpoint) {
  // Surplus points are fine, as the 5/6/4 row shows; too few are not. Protect needs checkpoints
  // just as Normal does, while Defense passes with none but still needs its spawn point.
  struct Case {
    int spawns, checks, chapters;
    FightMode mode;
    const char* fault;  // empty: fits
  } cases[] = {
      {4, 4, 4, FightMode::Normal, ""},
      {5, 6, 4, FightMode::Normal, ""},
      {3, 4, 4, FightMode::Normal, "3 spawn point(s) for 4 chapter(s)"},
      {4, 2, 4, FightMode::Protect, "2 checkpoint(s) for 4 chapter(s)"},
      {1, 0, 1, FightMode::Defense, ""},
      {0, 0, 1, FightMode::Defense, "0 spawn point(s) for 1 chapter(s)"},
  };
  for (const Case& c : cases) {
    DataValidator::Faults faults;
    CheckLevelMap(Map(0, c.spawns, c.checks), Level(c.chapters, c.mode), "prefabs/Level9.json", faults);
    // The first character is the terminator only when the text is empty.
    if (*c.fault == 0) {
      EXPECT_TRUE(faults.empty()) << c.spawns << "/" << c.checks << ": " << ::testing::PrintToString(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.fault;
      EXPECT_EQ(faults[0].rfind("prefabs/Level9.json: ", 0), 0u) << faults[0];
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
  }
}

TEST(MapValidation, RefusesWhatIsNotAMapAndPrefabsThatDoNotExist) {
  LevelData level = Level(1, FightMode::Defense);
  // Three ways to be wrong: without the LevelMapData component, without the children from index 3
  // on, and with a sound layout that names prefabs which cannot be found.
  json noData = Map(0, 1, 0);
  noData["components"] = json::array();
  json shallow = Map(0, 1, 0);
  shallow["children"].erase(shallow["children"].begin() + 3,
                            shallow["children"].end());  // no checkpoints child
  json missing = Map(0, 1, 0);
  missing["children"][0]["children"] = json::array({{{"name", "Ghost"}, {"prefab", "props/NoSuchThing"}},
                                                    {{"name", "Escape"}, {"prefab", "../../etc/passwd"}}});
  for (const json* bad : {&noData, &shallow}) {
    DataValidator::Faults faults;
    CheckLevelMap(*bad, level, "m", faults);
    // A map that cannot be read gives one fault, not a further one for each thing that could not
    // be counted.
    EXPECT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  }
  DataValidator::Faults faults;
  CheckLevelMap(missing, level, "m", faults);
  // One fault for each prefab, in the order of the children. A path that climbs out of the folder
  // is reported like any other unknown prefab.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("props/NoSuchThing"), std::string::npos);
  EXPECT_NE(faults[1].find("../../etc/passwd"), std::string::npos);
}

TEST(MapValidation, ValidateAllReportsAMapThatDoesNotFitItsLevel) {
  namespace fs = std::filesystem;
  fs::path data = engine::io::Resources::DataDir();
  fs::path assets = engine::io::Resources::AssetsDir();
  // The random suffix keeps runs that share the temporary folder apart.
  fs::path temp = fs::temp_directory_path() / ("gunner-maps-" + std::to_string(std::random_device{}()));
  fs::create_directories(temp / "prefabs");
  // The stream is a temporary, so the file is closed and complete when this statement ends. Two
  // spawn points face the four chapters of the level.
  std::ofstream(temp / "prefabs" / "Level2.json") << Map(4, 2, 4).dump();
  // Only the assets root moves. The level definitions still come from the real data, which gives
  // the map something to disagree with.
  engine::io::Resources::SetRoots(data, temp);
  // Without this ValidateAll would not look at maps, and the quiet run at the end would prove
  // nothing.
  RegisterMapValidation();
  DataValidator::Faults faults = DataValidator::ValidateAll();
  // The roots go back before any expectation, so a failure cannot leave later tests on a deleted
  // folder.
  engine::io::Resources::SetRoots(data, assets);
  fs::remove_all(temp);
  bool found = false;
  // The folder holds a single map, so other faults may be listed too; the search picks out the one
  // that matters.
  for (const std::string& f : faults) {
    if (f.rfind("prefabs/Level2.json: ", 0) == 0 &&
        f.find("2 spawn point(s) for 4 chapter(s)") != std::string::npos)
      found = true;
  }
  EXPECT_TRUE(found) << ::testing::PrintToString(faults);
  // With the shipped assets the same check is quiet.
  for (const std::string& f : DataValidator::ValidateAll())
    EXPECT_EQ(f.find("prefabs/Level"), std::string::npos) << f;
}

}  // namespace
}  // namespace game
