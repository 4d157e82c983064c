#pragma once
// Checks of the level maps against their level definitions, run by `gunner validate-data`: the
// map's root carries LevelMapData, it has the child layout (1 gates, 2 spawn points,
// 3 checkpoints), one spawn point per chapter and one checkpoint per chapter (a defense level's
// chapter starts with its countdown and needs none), and every prefab it names exists. When the
// counts fit, the road is walked as the level controller plays it: checkpoints in order on the
// road, each reachable through the laser gates open at that moment, each gate it closes behind
// it, each checkpoint's trigger reaching across the whole street, each chapter's spawn point on
// the street and on the hero's side of the closed gates; a protect level's exit gate
// (LevelMapData.trnGate) names an object on the street past the last checkpoint and an ally is
// there to reach it; a defense level has its defended wall between the hero and the spawn
// points; a tutorial trigger that shows a caged ally names a cage.

#include <string>

#include <nlohmann/json.hpp>

#include "game/core/DataValidator.h"
#include "game/core/LevelData.h"

namespace game {

struct MapLayout {
  int gates = 0;  // children of the gates child (laser gates and a protect level's exit gate)
  int spawnPoints = 0;
  int checkPoints = 0;
};

// The layout of a map prefab; false with a one-line reason when it is not a map.
bool ReadMapLayout(const nlohmann::json& prefab, MapLayout& out, std::string* error);

// Appends the faults of map `where` (its file, as fault lines start) against `level`.
void CheckLevelMap(const nlohmann::json& prefab, const LevelData& level, std::string_view where,
                   DataValidator::Faults& faults);

// Adds the map check to DataValidator (once; the game's start-up and validate-data both call it).
void RegisterMapValidation();

}  // namespace game
