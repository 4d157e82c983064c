#pragma once
// Checks of the designer tables and of records read back from storage or the network. Every
// check appends one line per fault to `faults`, starting with where the value came from
// ("LevelsData/Level3.json: listSpawnChapterInfor[0].listWaveInfor[2].numberCreep: ..."); no
// fault, no line. The same checks guard the shipped data (ValidateAll, `gunner validate-data`)
// and the saved state (SavedState), so a table the game accepts is one it can play.
//
// Other subsystems add their own checks (level maps against the level definitions, prefabs,
// pools) with AddCheck; ValidateAll runs them after the tables.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/AbilityData.h"
#include "game/core/BoosterData.h"
#include "game/core/DataShop.h"
#include "game/core/EnemyData.h"
#include "game/core/ExpMainData.h"
#include "game/core/GunData.h"
#include "game/core/GunDataUpgrade.h"
#include "game/core/LevelData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataUpgrade.h"
#include "game/core/UserEmpty.h"

namespace game {

class DataValidator {
 public:
  using Faults = std::vector<std::string>;
  using Check = std::function<void(Faults& faults)>;

  // Where a level's spawn sequence waits between entries in defense levels (seconds).
  static constexpr float kDefenseSpawnDelay = 3.0f;
  // Bounds for numbers that may come from a download: far beyond any designed level, but small
  // enough that a hostile or broken value cannot make the game spawn or wait without end.
  static constexpr int32_t kMaxChapters = 32;
  static constexpr int32_t kMaxEntriesPerChapter = 64;
  static constexpr int32_t kMaxCreepsPerEntry = 100;
  static constexpr float kMaxFactor = 1000.0f;
  static constexpr float kMaxTimeDefense = 3600.0f;
  static constexpr float kMaxMapLength = 100000.0f;
  // The progress bar divides the hero's x by (rightBoundariesCamera - 15).
  static constexpr float kMinMapLength = 15.0f;

  // Shipped tables: exact lengths and the ordering invariant (element i has type i).
  static void CheckGunData(const GunData& table, std::string_view where, Faults& faults);
  static void CheckPlayerData(const PlayerData& table, std::string_view where, Faults& faults);
  static void CheckBoosterData(const BoosterData& table, std::string_view where, Faults& faults);
  static void CheckAbilityData(const AbilityData& table, std::string_view where, Faults& faults);
  static void CheckEnemyData(const EnemyData& table, std::string_view where, Faults& faults);
  static void CheckExpMainData(const ExpMainData& table, std::string_view where, Faults& faults);

  // A level definition, shipped or downloaded.
  static void CheckLevelData(const LevelData& level, std::string_view where, Faults& faults);

  // Per-item state. `exactCount`: the shipped template must hold one element per known type; a
  // stored copy may be shorter (an older save, merged on load) or longer (written by a newer
  // build), but must keep the ordering invariant and possible values.
  static void CheckGunDataUpgrade(const GunDataUpgrade& table, bool exactCount, std::string_view where,
                                  Faults& faults);
  static void CheckPlayerDataUpgrade(const PlayerDataUpgrade& table, bool exactCount, std::string_view where,
                                     Faults& faults);
  // The wallet: finite, non-negative amounts and a known gun and character.
  static void CheckUserEmpty(const UserEmpty& wallet, std::string_view where, Faults& faults);
  // The shop catalogue: unique offers, the coin packs 6 to 9, rewards that can be granted.
  static void CheckDataShop(const DataShop& shop, std::string_view where, Faults& faults);

  // The experience table must reach past the most experience any level can give: every enemy
  // spawned, boss chapters spawning their other entries a second time.
  static void CheckExpCoversLevels(const ExpMainData& exp, const EnemyData& enemies,
                                   const std::vector<LevelData>& levels, std::string_view where,
                                   Faults& faults);
  // Most experience level `level` can give with these drops.
  static int64_t MaxExpOfLevel(const LevelData& level, const EnemyData& enemies);

  // Loads every shipped table from the resources, checks each and their agreement, then runs
  // the added checks. Empty when all is well.
  static Faults ValidateAll();

  // Adds a check that ValidateAll runs after the tables, under a name used in its fault lines
  // if it throws. Checks added twice under one name replace the first.
  static void AddCheck(std::string name, Check check);
  static void RemoveCheck(std::string_view name);
};

// The data check of `gunner validate-data`: DataValidator::ValidateAll().
std::vector<std::string> ValidateAllData();

}  // namespace game
