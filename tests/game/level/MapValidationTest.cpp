// The road walk of the map check: small maps whose checkpoints, laser gates, spawn points, exit
// gate or defended wall are each wrong in one way, and the shipped maps, which must all pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Resources.h"
#include "game/core/DataValidator.h"
#include "game/core/LevelData.h"
#include "game/level/MapValidation.h"

namespace game {
namespace {

using nlohmann::json;

json At(const std::string& name, float x) {
  return {{"name", name}, {"localPosition", {{"x", x}, {"y", -1.5}}}};
}

// A road of three chapters laid out as the maps are: gate 0 open at the start, each later gate
// closed until the chapter before it is cleared, each checkpoint closing the gate behind it.
struct Road {
  struct GateAt {
    float x;
    bool on;
  };
  // `closeCurrent` shuts the gate with the checkpoint's own index; `armNext` lets the following
  // gate open once the chapter is cleared. Without it on checkpoint 0, gate 1 stays shut and
  // checkpoint 1 is out of reach.
  struct Check {
    float x;
    bool closeCurrent = true;
    bool armNext = true;
    // Its trigger, as the maps make it: a tall box across the street.
    json trigger = {{"type", "LevelBody"},
                    {"fields", {{"shape", 0}, {"size", {{"x", 1.0}, {"y", 9.0}}}, {"isTrigger", true}}}};
  };
  std::vector<GateAt> gates{{7, false}, {34, true}, {64, true}};
  // Gates at 7, 34 and 64 each come before the checkpoint that closes them, at 12, 40 and 70, so
  // the hero is already through. The last checkpoint arms nothing, as there is no gate 3.
  std::vector<Check> checks{{12}, {40}, {70, true, false}};
  // One spawn per chapter, inside the stretch open during it: 22 lies between the gates at 7 and
  // 34, 50 between 34 and 64, and 80 between 64 and the road's end at 100.
  std::vector<float> spawns{22, 50, 80};
  std::vector<float> spawnRows;  // the middle of the street where none is given
  json trnGate = nullptr;
  json obstacles = json::array();
  json extraGates = json::array();

  // Writes the groups in a fixed order: Environment, Gates, SpawnPoints, CheckPoints, Obstacles.
  // The malformed-node test reaches groups 1 and 3 by index, so reordering them here would make it
  // damage the wrong ones.
  json Build() const {
    json g = json::array();
    for (std::size_t i = 0; i < gates.size(); ++i) {
      json n = At("LaserGate" + std::to_string(i), gates[i].x);
      n["components"] = json::array({{{"type", "LaserGate"}, {"fields", {{"startOn", gates[i].on}}}}});
      g.push_back(n);
    }
    // These follow the numbered gates, so an instanced laser gate takes the next free index: after
    // gates 0 and 1 it becomes gate 2.
    for (const json& e : extraGates) g.push_back(e);
    json s = json::array();
    for (std::size_t i = 0; i < spawns.size(); ++i)
      s.push_back(
          {{"name", "SpawnPoint" + std::to_string(i)},
           {"localPosition", {{"x", spawns[i]}, {"y", i < spawnRows.size() ? spawnRows[i] : -1.5f}}}});
    json c = json::array();
    for (std::size_t i = 0; i < checks.size(); ++i) {
      json n = At("CheckPoint" + std::to_string(i), checks[i].x);
      n["components"] = json::array({checks[i].trigger,
                                     {{"type", "CheckPoint"},
                                      {"fields",
                                       {{"isChangeCurrentLaserGate", checks[i].closeCurrent},
                                        {"isChangeNextLaserGate", checks[i].armNext}}}}});
      c.push_back(n);
    }
    return {{"name", "Level7"},
            {"components", json::array({{{"type", "LevelMapData"}, {"fields", {{"trnGate", trnGate}}}}})},
            {"children", json::array({{{"name", "Environment"}},
                                      {{"name", "Gates"}, {"children", g}},
                                      {{"name", "SpawnPoints"}, {"children", s}},
                                      {{"name", "CheckPoints"}, {"children", c}},
                                      {{"name", "Obstacles"}, {"children", obstacles}}})}};
  }
};

LevelData Level(int chapters, FightMode mode, float road = 100) {
  LevelData level;
  level.fightMode = mode;
  level.rightBoundariesCamera = road;
  level.listSpawnChapterInfor.resize(static_cast<std::size_t>(chapters));
  return level;
}

DataValidator::Faults Check(const json& map, const LevelData& level) {
  DataValidator::Faults faults;
  CheckLevelMap(map, level, "prefabs/Level7.json", faults);
  return faults;
}

// Each case changes a sound road and expects exactly one fault, or none where the text is empty. A
// single defect must therefore not set off follow-up faults.
TEST(MapRoad, FaultsOfTheRoadAreFoundOneByOne) {
  struct Case {
    const char* what;
    void (*spoil)(Road&);
    const char* fault;  // empty: the road is sound
  } cases[] = {
      {"the road as laid out", [](Road&) {}, ""},
      {"checkpoints out of order", [](Road& r) { r.checks[1].x = 11; },
       "checkpoint 1 at x 11.0 is not past checkpoint 0"},
      {"first gate closed at the start", [](Road& r) { r.gates[0].on = true; },
       "checkpoint 0 cannot be reached: laser gate 0 at x 7.0 is closed"},
      {"the next gate never armed", [](Road& r) { r.checks[0].armNext = false; },
       "checkpoint 1 cannot be reached: laser gate 1 at x 34.0 is closed"},
      {"a gate closed in front of its checkpoint", [](Road& r) { r.gates[0].x = 15; },
       "checkpoint 0 closes laser gate 0 at x 15.0, in front of the hero"},
      {"enemies spawned behind the closed gate ahead", [](Road& r) { r.spawns[0] = 36; },
       "spawn point 0 at x 36.0 lies beyond a laser gate closed while chapter 0 runs"},
      {"enemies spawned behind the gate just closed", [](Road& r) { r.spawns[1] = 30; },
       "spawn point 1 at x 30.0 lies beyond a laser gate closed while chapter 1 runs"},
      {"a checkpoint past the road's end",
       [](Road& r) {
         // The spawn at 90 is past gate 2 at 64 and short of the end at 100, so the checkpoint at
         // 120 stays the only fault.
         r.checks[2].x = 120;
         r.spawns[2] = 90;
       },
       "checkpoint 2 at x 120.0 lies past the road's end 100.0"},
      {"a spawn point off the road", [](Road& r) { r.spawns[2] = 130; },
       "spawn point 2 at x 130.0 lies off the road"},
      {"one gate short", [](Road& r) { r.gates.pop_back(); },
       "checkpoint 2 closes laser gate 2, but the map has 2"},
      {"a spawn point above the street",
       [](Road& r) {
         r.spawnRows = {-1.5f, 3.0f};
       },
       "spawn point 1 at y 3.0 lies off the street -4.0..1.1"},
      {"a spawn point on the kerb's row",
       [](Road& r) {
         // Both edges belong to the street: spawn 0 stands exactly on 1.1 and spawn 1 exactly on
         // -4.0, and neither is a fault.
         r.spawnRows = {1.1f, -4.0f};
       },
       ""},
      {"a checkpoint without a trigger",
       [](Road& r) {
         // The LevelBody is still there but has lost its `isTrigger`; a body alone does not count
         // as a trigger.
         r.checks[1].trigger = {{"type", "LevelBody"}};
       },
       "checkpoint 1 has no trigger (LevelBody with isTrigger)"},
      {"a checkpoint whose trigger misses the kerb",
       [](Road& r) { r.checks[2].trigger["fields"]["size"]["y"] = 4.0; },
       "checkpoint 2's trigger covers rows -3.5..0.5, not the whole street -4.0..1.1"},
      {"a checkpoint's trigger raised off the bottom rows",
       [](Road& r) {
         // The box is 9 tall around -1.5 + 3 = 1.5, so it covers -3.0 to 6.0, and a hero walking
         // below -3.0 would pass under it.
         r.checks[0].trigger["fields"]["offset"] = {{"x", 0}, {"y", 3.0}};
       },
       "checkpoint 0's trigger covers rows -3.0..6.0"},
      {"a round trigger across the street",
       [](Road& r) {
         // Shape 1 is measured by its radius: 3 around -1.5 gives rows -4.5 to 1.5, which take in
         // the whole street.
         r.checks[0].trigger["fields"]["shape"] = 1;
         r.checks[0].trigger["fields"]["radius"] = 3.0;
       },
       ""},
  };
  for (const Case& c : cases) {
    Road road;
    // The spoiler changes the road in place, which is why the loop makes a new one per case:
    // damage must not carry over.
    c.spoil(road);
    DataValidator::Faults faults = Check(road.Build(), Level(3, FightMode::Normal));
    if (*c.fault == 0) {
      EXPECT_TRUE(faults.empty()) << c.what << ": " << ::testing::PrintToString(faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.what << ": " << ::testing::PrintToString(faults);
    // With a start of 0, rfind can match only at the very front, so this tests the prefix that
    // names the map.
    EXPECT_EQ(faults[0].rfind("prefabs/Level7.json: ", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
  }
}

TEST(MapRoad, GatesWithoutAnyLaserGateLeaveTheRoadOpen) {
  // A map without laser gates (or whose gates group holds only the exit) is walked freely.
  Road road;
  // The checkpoints still ask to close and arm gates, yet there is no fault. A missing gate is
  // held against them only when the map has some laser gate, as in the "one gate short" case.
  road.gates.clear();
  EXPECT_TRUE(Check(road.Build(), Level(3, FightMode::Normal)).empty());
  // Gate state comes from the instanced prefab when the node has no LaserGate of its own.
  road = Road();
  // The third gate now comes as a prefab instance without a LaserGate component. It has to count
  // as gate 2, or checkpoint 2 would be reported for closing a gate the map lacks.
  road.gates.pop_back();
  json closed = At("LaserGate2", 64);
  closed["prefab"] = "objects/LaserGateOn";
  road.extraGates.push_back(closed);
  EXPECT_TRUE(Check(road.Build(), Level(3, FightMode::Normal)).empty());
  road.spawns[1] = 66;  // past the instanced gate, which is closed while chapter 1 runs
  // This half proves the closed state was read from the prefab: a gate taken as open would leave
  // the spawn at 66 reachable and give no fault.
  DataValidator::Faults faults = Check(road.Build(), Level(3, FightMode::Normal));
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("spawn point 1"), std::string::npos) << faults[0];
}

// The exit's path starts at the map's root, with or without a leading "./". The exit must stand
// past the last checkpoint at 70, short of the road's end at 100 and on the street: x 95 passes,
// 60 and 105 do not. A value that is not a string, such as 42, counts as not set.
TEST(MapRoad, ProtectLevelsNeedAnExitGatePastTheLastCheckpoint) {
  struct Case {
    json trnGate;
    float exitX;
    const char* fault;
    float exitY = -0.2f;
  } cases[] = {
      {"Gates/ExitGate", 95, ""},
      {"./Gates/ExitGate", 95, ""},
      {nullptr, 95, "LevelMapData.trnGate is not set"},
      {42, 95, "LevelMapData.trnGate is not set"},
      {"Gates/NoSuchGate", 95, "the exit gate 'Gates/NoSuchGate' names no object of the map"},
      {"Gates/ExitGate", 60, "the exit gate at x 60.0 is not between the last checkpoint (x 70.0)"},
      {"Gates/ExitGate", 105, "is not between the last checkpoint (x 70.0) and the road's end 100.0"},
      {"Gates/ExitGate", 95, "the exit gate at y 4.0 lies off the street -4.0..1.1", 4.0f},
      {"Gates/ExitGate", 95, "the exit gate at y -5.5 lies off the street", -5.5f},
  };
  for (const Case& c : cases) {
    Road road;
    road.trnGate = c.trnGate;
    road.extraGates.push_back({{"name", "ExitGate"}, {"localPosition", {{"x", c.exitX}, {"y", c.exitY}}}});
    // An ally is placed in each case, because a protect level without one is a fault of its own
    // and would spoil the count of one.
    road.obstacles.push_back(
        {{"name", "Ally"}, {"components", json::array({{{"type", "CageRescueController"}}})}});
    DataValidator::Faults faults = Check(road.Build(), Level(3, FightMode::Protect));
    if (*c.fault == 0) {
      EXPECT_TRUE(faults.empty()) << c.trnGate << ": " << ::testing::PrintToString(faults);
      // The same map in a normal level needs no exit.
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.trnGate << ": " << ::testing::PrintToString(faults);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
    // Only the reference is dropped; the exit object stays where it was. A normal level ignores
    // it, even at x 60 or y -5.5.
    road.trnGate = nullptr;
    EXPECT_TRUE(Check(road.Build(), Level(3, FightMode::Normal)).empty());
  }
}

TEST(MapRoad, ProtectLevelsNeedAnAllyToWalkToTheExit) {
  Road road;
  road.trnGate = "Gates/ExitGate";
  road.extraGates.push_back(At("ExitGate", 95));
  DataValidator::Faults faults = Check(road.Build(), Level(3, FightMode::Protect));
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("needs an ally"), std::string::npos) << faults[0];
  json cage = At("Cage0", 3);
  cage["prefab"] = "objects/Cage";  // the ally comes with the shipped cage
  road.obstacles.push_back(cage);
  EXPECT_TRUE(Check(road.Build(), Level(3, FightMode::Protect)).empty());
}

// Naming an existing object is not enough: "Obstacles/Bin0" is in the map but comes from a bin, so
// it fails just as the missing path, the null and the number do.
TEST(MapRoad, TheCameraTriggerOfTheFirstLevelNamesACage) {
  struct Case {
    json trnAI;
    bool fits;
  } cases[] = {{"Obstacles/Cage0", true},
               {"Obstacles/Bin0", false},
               {"Obstacles/Nothing", false},
               {nullptr, false},
               {3, false}};
  for (const Case& c : cases) {
    Road road;
    json cage = At("Cage0", 41);
    cage["prefab"] = "objects/Cage";
    json bin = At("Bin0", 45);
    bin["prefab"] = "objects/Bin";
    road.obstacles = json::array({cage, bin});
    json map = road.Build();
    json show = At("ShowAlly", 35);
    show["components"] = json::array({{{"type", "TutorialShowAI"}, {"fields", {{"trnAI", c.trnAI}}}}});
    map["children"].push_back({{"name", "Tutorial"}, {"children", json::array({show})}});
    DataValidator::Faults faults = Check(map, Level(3, FightMode::Normal));
    if (c.fits) {
      EXPECT_TRUE(faults.empty()) << c.trnAI << ": " << ::testing::PrintToString(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.trnAI << ": " << ::testing::PrintToString(faults);
      EXPECT_NE(faults[0].find("TutorialShowAI on 'ShowAlly' must name a cage"), std::string::npos)
          << faults[0];
    }
  }
}

TEST(MapRoad, DefenseLevelsNeedTheirWallAndNoCheckpoints) {
  Road road;
  road.gates.clear();
  road.checks.clear();
  road.spawns = {24};
  DataValidator::Faults faults = Check(road.Build(), Level(1, FightMode::Defense, 30));
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("needs its defended wall"), std::string::npos) << faults[0];
  // The wall found through the instanced prefab, nested anywhere under the map.
  road.obstacles.push_back(
      {{"name", "Group"}, {"children", json::array({{{"prefab", "objects/WallDefense"}}})}});
  EXPECT_TRUE(Check(road.Build(), Level(1, FightMode::Defense, 30)).empty());
  // The wall has no position yet and counts as x 0, so a spawn at 31 is still in front of it. The
  // one fault left is the road's end at 30.
  road.spawns = {31};
  faults = Check(road.Build(), Level(1, FightMode::Defense, 30));
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("spawn point 0 at x 31.0 lies off the road 0..30.0"), std::string::npos)
      << faults[0];
  // The enemies must come at the wall from its front; its x is its own plus its group's.
  road.spawns = {24};
  // Positions add up along the parents: 20 + 6 puts the wall at 26, and the spawn at 24 is behind
  // it. Enemies must stand at a larger x than the wall, so moving the group to 10 below, which
  // puts the wall at 16, makes the same spawn sound.
  road.obstacles = json::array({{{"name", "Group"},
                                 {"localPosition", {{"x", 20}, {"y", 0}}},
                                 {"children", json::array({{{"prefab", "objects/WallDefense"},
                                                            {"localPosition", {{"x", 6}, {"y", 0}}}}})}}});
  faults = Check(road.Build(), Level(1, FightMode::Defense, 30));
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("spawn point 0 at x 24.0 is not in front of the defended wall at x 26.0"),
            std::string::npos)
      << faults[0];
  road.obstacles[0]["localPosition"]["x"] = 10;
  EXPECT_TRUE(Check(road.Build(), Level(1, FightMode::Defense, 30)).empty());
}

TEST(MapRoad, MalformedNodesAreFaultsNotCrashes) {
  // Wrong JSON types at different depths: entries that are no objects, then a node with a bad
  // name, component list and x, then a component with a numeric type beside a bare number. Reading
  // such a value as the expected type makes the JSON library throw, so the check has to test types
  // first.
  const json bad[] = {
      json::array({42, "x", nullptr}),
      json::array({json{{"name", 5}, {"components", "none"}, {"localPosition", json{{"x", "far"}}}}}),
      json::array({json{{"components", json::array({json{{"type", 7}}, 3})}, {"localPosition", 1}}}),
  };
  for (const json& checkpoints : bad) {
    json map = Road().Build();
    map["children"][3]["children"] = checkpoints;
    map["children"][1]["children"].push_back(json{{"prefab", 12}, {"components", json::array({nullptr})}});
    DataValidator::Faults faults =
        Check(map, Level(static_cast<int>(checkpoints.size()), FightMode::Protect));
    ASSERT_FALSE(faults.empty()) << checkpoints;
    // Only the first fault is compared, and no count is expected: this protect level also lacks an
    // exit and an ally, which are faults of their own.
    EXPECT_NE(faults[0].find("checkpoint 0 has no CheckPoint component"), std::string::npos) << faults[0];
  }
}

// Pairs a level's two halves by index, the map prefab and the level data, and puts them through
// the same check as the made-up roads. A change to one half that no longer fits the other fails
// here.
TEST(MapRoad, EveryShippedMapFitsItsLevel) {
  for (int index = 0; index < LevelData::kLevelCount; ++index) {
    std::string error;
    auto doc = engine::io::Resources::LoadAssetJsonShared("prefabs/Level" + std::to_string(index), &error);
    ASSERT_TRUE(doc) << error;
    LevelData level;
    ASSERT_TRUE(LevelData::LoadShipped(index, level, &error)) << error;
    DataValidator::Faults faults;
    CheckLevelMap(*doc, level, "Level" + std::to_string(index), faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  }
}

// The shipped map's nodes under child `child` whose prefab is `prefab`, with their x.
std::vector<float> PlacedAt(const json& map, int child, const std::string& prefab) {
  // Only the group's direct children are searched, so a prefab nested deeper is not found. A node
  // without a `prefab` reads as an empty name and is passed over, but a matching one must have
  // `localPosition.x`, which is read without a default.
  std::vector<float> xs;
  for (const json& n : map["children"][static_cast<std::size_t>(child)]["children"]) {
    if (n.value("prefab", "") == prefab) xs.push_back(n["localPosition"]["x"].get<float>());
  }
  return xs;
}

json Shipped(int index) {
  std::string error;
  auto doc = engine::io::Resources::LoadAssetJsonShared("prefabs/Level" + std::to_string(index), &error);
  // A failed load gives a null JSON, which the `is_object` assert in the loop below catches before
  // anything is indexed.
  return doc ? *doc : json();
}

TEST(ShippedMaps, HoldTheWorldsPropsAndWhatTheFirstRunAndProtectLevelsNeed) {
  for (int index = 0; index < LevelData::kLevelCount; ++index) {
    json map = Shipped(index);
    ASSERT_TRUE(map.is_object()) << index;
    // Integer division puts five levels in a world: indexes 0 to 4 give "_W1", and index 7 gives 7
    // / 5 + 1, so "_W2".
    const std::string world = "_W" + std::to_string(index / 5 + 1);
    EXPECT_EQ(map["children"][0]["children"][0]["prefab"], "props/Background" + world) << index;
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelData::LoadShipped(index, level, &error)) << error;
    const std::size_t cages = PlacedAt(map, 4, "objects/Cage").size();
    if (level.fightMode == FightMode::Protect) {
      EXPECT_GE(cages, 1u) << index;
    }
  }

  // Level index 0 turns the camera to the caged ally on the way into the spider's arena; the cage
  // waits at the arena's far end, so the hero walks on to it once the spider has fled.
  json first = Shipped(0);
  // Index 5 below is the tutorial group, the sixth child. A map without it stops here instead of
  // being indexed past its end.
  ASSERT_EQ(first["children"].size(), 6u);
  const json& show = first["children"][5]["children"][0];
  EXPECT_EQ(show["components"][1]["type"], "TutorialShowAI");
  EXPECT_EQ(show["components"][1]["fields"]["trnAI"], "Obstacles/Cage0");
  std::vector<float> checkpoints;
  for (const json& c : first["children"][3]["children"])
    checkpoints.push_back(c["localPosition"]["x"].get<float>());
  ASSERT_EQ(checkpoints.size(), 3u);
  const float showX = show["localPosition"]["x"].get<float>();
  // The trigger lies past checkpoint 1 and before checkpoint 2, so the camera turns before the
  // last chapter begins.
  EXPECT_GT(showX, checkpoints[1]);
  EXPECT_LT(showX, checkpoints[2]);
  std::vector<float> cageX = PlacedAt(first, 4, "objects/Cage");
  ASSERT_EQ(cageX.size(), 1u);
  const float bossSpawn = first["children"][2]["children"][2]["localPosition"]["x"].get<float>();
  // The margin is 10: with the spawn at x 80, for example, the cage would have to stand beyond 90.
  EXPECT_GT(cageX[0] - 10.0f, bossSpawn) << "the hero's walk to the cage goes on to the right";

  // Level index 1: the death box stands where the first chapter is fought, before the gate that
  // only its pickup opens, and its hint fires on the way to it.
  json rocket = Shipped(1);
  std::vector<float> boxes = PlacedAt(rocket, 4, "objects/DeathBox");
  ASSERT_EQ(boxes.size(), 1u);
  const float cp0 = rocket["children"][3]["children"][0]["localPosition"]["x"].get<float>();
  const float gate1 = rocket["children"][1]["children"][1]["localPosition"]["x"].get<float>();
  // The order along the road is checkpoint 0, hint, box, gate 1. A box behind gate 1 could not be
  // reached, since that gate waits for its pickup.
  EXPECT_GT(boxes[0], cp0);
  EXPECT_LT(boxes[0], gate1);
  ASSERT_EQ(rocket["children"].size(), 6u);
  const json& hint = rocket["children"][5]["children"][0];
  EXPECT_EQ(hint["components"][1]["type"], "TutorialDeadBox");
  const float hintX = hint["localPosition"]["x"].get<float>();
  EXPECT_GT(hintX, cp0);
  EXPECT_LT(hintX, boxes[0]);
}

}  // namespace
}  // namespace game
