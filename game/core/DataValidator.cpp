/*
 * Checks the game's tables, start records and levels, and collects faults as lines of text instead
 * of stopping at the first. Each table's check wraps the caller's fault list in a Reporter and
 * walks the table, naming the path of a bad value. ValidateAll loads the resources, runs these
 * checks, then the ones that compare two tables, and last the checks registered through AddCheck.
 * The registered checks sit in one static list guarded by a mutex. An empty result means that no
 * check found a fault.
 */
#include "game/core/DataValidator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include "engine/io/Resources.h"
#include "game/core/SavedState.h"

namespace game {

namespace {

// Formats faults and appends them to the caller's list, which it holds by reference and which must
// therefore outlive it. Number, AtMost and Length return whether the value passed, so a caller can
// skip a follow-up test that would only repeat the same fault.
class Reporter {
 public:
  Reporter(std::string_view where, DataValidator::Faults& faults) : where_(where), faults_(faults) {}

  template <class... Parts>
  void Fault(std::string_view path, const Parts&... parts) {
    // The line reads "where: path: text", or "where: text" when the fault concerns the whole table
    // and the path is empty.
    std::ostringstream line;
    line << where_;
    if (!path.empty()) line << ": " << path;
    line << ": ";
    (line << ... << parts);
    faults_.push_back(line.str());
  }

  // value is finite and at least min (or above it when strict).
  bool Number(std::string_view path, double value, double min, bool strict = false) {
    // Must come before the range test: NaN compares false with everything and would pass it.
    if (!std::isfinite(value)) {
      Fault(path, "not a finite number");
      return false;
    }
    // With min 0, a value of 0 passes normally and fails when strict.
    if (strict ? value <= min : value < min) {
      Fault(path, "is ", value, ", must be ", strict ? "above " : "at least ", min);
      return false;
    }
    return true;
  }

  // NaN is not caught by this comparison, so callers run Number on the value first.
  bool AtMost(std::string_view path, double value, double max) {
    if (value > max) {
      Fault(path, "is ", value, ", must be at most ", max);
      return false;
    }
    return true;
  }

  // Reports a wrong size as a single fault and leaves it to the caller whether the entries are
  // still worth checking.
  template <class T>
  bool Length(std::string_view path, const std::vector<T>& list, std::size_t expected) {
    if (list.size() == expected) return true;
    Fault(path, "has ", list.size(), " entries, must have ", expected);
    return false;
  }

 private:
  std::string where_;  // owned: callers often pass a temporary
  DataValidator::Faults& faults_;
};

// Path("listExpMain", 2, "expToNext") gives "listExpMain[2].expToNext"; without a field the text
// ends at the bracket.
std::string Path(std::string_view list, std::size_t index, std::string_view field = {}) {
  std::string path(list);
  path += '[';
  path += std::to_string(index);
  path += ']';
  if (!field.empty()) {
    path += '.';
    path.append(field);
  }
  return path;
}

// A value that has no name is shown as its number, so the fault still says what the table holds.
template <class E>
std::string TypeName(E value) {
  std::string_view name = EnumName(value);
  return name.empty() ? std::to_string(ToInt(value)) : std::string(name);
}

// Each bad entry is reported under its own index, so three bad values give three faults.
void CheckFloats(Reporter& r, const std::string& path, const std::vector<float>& list, double min,
                 bool strict) {
  for (std::size_t i = 0; i < list.size(); ++i) r.Number(Path(path, i), list[i], min, strict);
}

// Converts to double so that whole-number lists share Number's test and wording.
template <class Int>
void CheckInts(Reporter& r, const std::string& path, const std::vector<Int>& list, double min) {
  for (std::size_t i = 0; i < list.size(); ++i) r.Number(Path(path, i), static_cast<double>(list[i]), min);
}

// The name identifies a check when it is replaced or removed, and opens the fault line if the
// check throws.
struct NamedCheck {
  std::string name;
  DataValidator::Check check;
};

// A function-local static is built on first use, so a check can be registered during static
// initialisation in another source file, whatever the order there.
std::mutex& ChecksMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hold ChecksMutex for as long as the returned reference is in use.
std::vector<NamedCheck>& Checks() {
  static std::vector<NamedCheck> checks;
  return checks;
}

}  // namespace

// The table must be in gun type order, with entry i tagged as type i. Per-level lists need one
// value for each of the kLevelCount levels, and their values are looked at only when that count is
// right.
void DataValidator::CheckGunData(const GunData& table, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  const auto& list = table.listGunElementData;
  // The result is ignored on purpose of coverage: a table of the wrong size gets one fault for
  // that, and the entries it does have are still checked.
  r.Length("listGunElementData", list, EnumCount<GunType>());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const GunElement& gun = list[i];
    const std::string at = Path("listGunElementData", i);
    if (ToInt(gun.gunType) != static_cast<int32_t>(i)) {
      r.Fault(at + ".gunType", "is ", TypeName(gun.gunType), ", entry ", i, " must be gun type ", i);
    }
    r.Number(at + ".forceSpeed", gun.forceSpeed, 0);
    const auto levels = static_cast<std::size_t>(GunElement::kLevelCount);
    if (r.Length(at + ".baseDamage", gun.baseDamage, levels))
      CheckFloats(r, at + ".baseDamage", gun.baseDamage, 0, true);
    if (r.Length(at + ".baseAttackSpeed", gun.baseAttackSpeed, levels)) {
      // The hero waits 1 / attack speed between shots.
      CheckFloats(r, at + ".baseAttackSpeed", gun.baseAttackSpeed, 0, true);
    }
    if (r.Length(at + ".baseBulletSpeed", gun.baseBulletSpeed, levels)) {
      // Not strict, unlike damage and attack speed: a bullet speed of 0 is accepted.
      CheckFloats(r, at + ".baseBulletSpeed", gun.baseBulletSpeed, 0, false);
    }
    if (r.Length(at + ".coinUpgrade", gun.coinUpgrade, levels))
      CheckInts(r, at + ".coinUpgrade", gun.coinUpgrade, 0);
    if (r.Length(at + ".textUpgradeColor", gun.textUpgradeColor, levels)) {
      for (std::size_t l = 0; l < gun.textUpgradeColor.size(); ++l) {
        const Color32& c = gun.textUpgradeColor[l];
        // The channels are 32-bit integers, so a table can hold 300 or -1, and the range has to be
        // tested here.
        for (int32_t channel : {c.r, c.g, c.b, c.a}) {
          if (channel < 0 || channel > 255) {
            r.Fault(Path(at + ".textUpgradeColor", l), "channel ", channel, " is outside 0..255");
            // One fault per colour is enough; the remaining channels are skipped.
            break;
          }
        }
      }
    }
    if (r.Length(at + ".indexSpriteBullet", gun.indexSpriteBullet, levels)) {
      CheckInts(r, at + ".indexSpriteBullet", gun.indexSpriteBullet, 0);
    }
  }
}

// Follows the same pattern as CheckGunData, with entries in character type order. Health and move
// speed must be above 0 at each level, while prices may be 0.
void DataValidator::CheckPlayerData(const PlayerData& table, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  const auto& list = table.listPlayerData;
  r.Length("listPlayerData", list, EnumCount<CharacterType>());
  const auto levels = static_cast<std::size_t>(PlayerDataElement::kLevelCount);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PlayerDataElement& hero = list[i];
    const std::string at = Path("listPlayerData", i);
    if (ToInt(hero.characterType) != static_cast<int32_t>(i)) {
      r.Fault(at + ".characterType", "is ", TypeName(hero.characterType), ", entry ", i,
              " must be character type ", i);
    }
    // An enum variable can hold a number that has no enumerator, so the value is tested before
    // anything relies on it.
    if (!IsDefined(hero.specialSkin)) r.Fault(at + ".specialSkin", "unknown value ", ToInt(hero.specialSkin));
    if (!IsDefined(hero.upgradeResources)) {
      r.Fault(at + ".upgradeResources", "unknown value ", ToInt(hero.upgradeResources));
    }
    r.Number(at + ".priceBuyGem", hero.priceBuyGem, 0);
    if (r.Length(at + ".baseHP", hero.baseHP, levels)) CheckFloats(r, at + ".baseHP", hero.baseHP, 0, true);
    if (r.Length(at + ".baseMoveSpeed", hero.baseMoveSpeed, levels)) {
      CheckFloats(r, at + ".baseMoveSpeed", hero.baseMoveSpeed, 0, true);
    }
    if (r.Length(at + ".priceUpdate", hero.priceUpdate, levels))
      CheckFloats(r, at + ".priceUpdate", hero.priceUpdate, 0, false);
  }
}

// With two boosters of a kind, a factor of 1.5 gives 2.25 times the stat. A factor of 0 would wipe
// the stat out, and a negative one would flip its sign with each further booster.
void DataValidator::CheckBoosterData(const BoosterData& table, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  // Factors raised to the number of boosters running: they must be positive.
  r.Number("valueBoosterDamage", table.valueBoosterDamage, 0, true);
  r.Number("valueBoosterMovementSpeed", table.valueBoosterMovementSpeed, 0, true);
  r.Number("valueBoosterAttackSpeed", table.valueBoosterAttackSpeed, 0, true);
  r.Number("valueHPBooster", table.valueHPBooster, 0, true);
}

// Works in two passes: first the shape and numbers of each item on its own, then the combined
// effect of multi-shot and double bullet, which can be wrong even when each table entry looks
// fine.
void DataValidator::CheckAbilityData(const AbilityData& table, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  const auto& items = table.listAbilityItem;
  r.Length("listAbilityItem", items, EnumCount<AbilityName>());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string at = Path("listAbilityItem", i);
    const auto& steps = items[i].listContainAbilityStat;
    // Multi-shot and double bullet read attack speed (stat 0) and damage (stat 1) per step; the
    // boosts read stat 0 of their first step.
    const bool perStep = i <= static_cast<std::size_t>(ToInt(AbilityName::DoubleBullet));
    const std::size_t statsNeeded = perStep ? 2 : 1;
    if (steps.empty()) {
      r.Fault(at + ".listContainAbilityStat", "has no steps");
      // Without steps there is nothing more to check in this item; the others are still visited.
      continue;
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
      const std::string stepAt = Path(at + ".listContainAbilityStat", s);
      const auto& stats = steps[s].listAbilityStats;
      // A short stat list is reported, and the stats it does hold are still checked below.
      if (stats.size() < statsNeeded) {
        r.Fault(stepAt + ".listAbilityStats", "has ", stats.size(), " stats, needs ", statsNeeded);
      }
      for (std::size_t k = 0; k < stats.size(); ++k) {
        // The minimum is so low that this mainly tests for a finite number. Negative percentages
        // are legal, and the pair loop below judges whether they go too far.
        r.Number(Path(stepAt + ".listAbilityStats", k, "percentChanged"), stats[k].percentChanged, -1e6);
      }
    }
  }
  // Damage and attack speed are multiplied by (1 + multi-shot % + double-bullet %): every pair of
  // steps (or none) must leave them positive.
  if (items.size() < 2) return;
  // Indexes items without a check of its own; the size test above makes sure that entries 0 and 1
  // exist.
  auto steps = [&](AbilityName item) {
    std::size_t n = items[static_cast<std::size_t>(ToInt(item))].listContainAbilityStat.size();
    return static_cast<int32_t>(n);
  };
  for (int32_t stat = 0; stat < 2; ++stat) {
    // Both counts start at 0, for which Percent returns 0, so each ability alone is covered as
    // well. Counts past the last step need no test, because Percent keeps the last step for them.
    for (int32_t m = 0; m <= steps(AbilityName::MultilShot); ++m) {
      for (int32_t d = 0; d <= steps(AbilityName::DoubleBullet); ++d) {
        float sum = table.Percent(AbilityName::MultilShot, m, stat) +
                    table.Percent(AbilityName::DoubleBullet, d, stat);
        // -60 and -50 add up to -110 and are reported as a drop to -10%. Exactly -100 would leave
        // 0 and fails too. The negated form also catches a NaN sum, which a plain "sum <= -100"
        // would let through.
        if (!(sum > -100.0f)) {
          r.Fault("listAbilityItem", stat == 0 ? "attack speed" : "damage", " drops to ", 100.0f + sum,
                  "% with multi-shot taken ", m, " and double bullet ", d, " times");
        }
      }
    }
  }
}

// Entries must be in CreepID order. Besides the enemy's own numbers, this checks three pairs of
// drop count and drop value.
void DataValidator::CheckEnemyData(const EnemyData& table, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  const auto& list = table.listEnemyData;
  r.Length("listEnemyData", list, EnumCount<CreepID>());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const EnemyDataElement& enemy = list[i];
    const std::string at = Path("listEnemyData", i);
    if (ToInt(enemy.enemyID) != static_cast<int32_t>(i)) {
      r.Fault(at + ".enemyID", "is ", TypeName(enemy.enemyID), ", entry ", i, " must be creep ", i);
    }
    // Speeds are drawn from moveSpeed - 0.5 .. moveSpeed + 0.5; below 0.5 an enemy could walk away.
    r.Number(at + ".moveSpeed", enemy.moveSpeed, 0.5);
    // An enemy below 1 health is dead.
    r.Number(at + ".health", enemy.health, 1);
    // Zero is allowed: an enemy may do no damage.
    r.Number(at + ".damage", enemy.damage, 0);
    const InforDrop& drop = enemy.inforDrop;
    // names and values are matched by position, so a change of order in one must be made in the
    // other, or faults will name the wrong field.
    const std::pair<const char*, const char*> names[] = {{"numberDropExp", "valueDropExp"},
                                                         {"numberDropCoin", "valueDropCoin"},
                                                         {"numberDropGem", "valueDropGem"}};
    const std::pair<int32_t, int32_t> values[] = {{drop.numberDropExp, drop.valueDropExp},
                                                  {drop.numberDropCoin, drop.valueDropCoin},
                                                  {drop.numberDropGem, drop.valueDropGem}};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string countAt = at + ".inforDrop." + names[k].first;
      const std::string valueAt = at + ".inforDrop." + names[k].second;
      r.Number(countAt, values[k].first, 0);
      // Pickups share the limit that CheckLevelData applies to the creeps of one spawn entry.
      r.AtMost(countAt, values[k].first, kMaxCreepsPerEntry);
      r.Number(valueAt, values[k].second, 0);
      // A value of 0 is fine as long as the count is 0 as well.
      if (values[k].first > 0 && values[k].second <= 0) r.Fault(valueAt, "is 0 while pickups are dropped");
    }
  }
}

// The entries must chain from 0 without gap or overlap: with expToNext 100, 150 and 200 the starts
// have to be 0, 100 and 250.
void DataValidator::CheckExpMainData(const ExpMainData& table, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  const auto& list = table.listExpMain;
  // Has to return here, because front() on an empty vector is undefined behaviour.
  if (list.empty()) {
    r.Fault("listExpMain", "is empty");
    return;
  }
  if (list.front().minExpLevel != 0)
    r.Fault("listExpMain[0].minExpLevel", "is ", list.front().minExpLevel, ", must be 0");
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The bar divides by expToNext.
    r.Number(Path("listExpMain", i, "expToNext"), list[i].expToNext, 0, true);
    if (i + 1 < list.size()) {
      // Added in 64 bits so that large values cannot wrap. The start is compared with the one
      // stored in the entry before, so a single wrong start in the middle of the table usually
      // shows up twice: at its own entry and at the next.
      const int64_t next = static_cast<int64_t>(list[i].minExpLevel) + list[i].expToNext;
      if (list[i + 1].minExpLevel != next) {
        r.Fault(Path("listExpMain", i + 1, "minExpLevel"), "is ", list[i + 1].minExpLevel, ", must be ", next,
                " (previous level's start plus its expToNext)");
      }
    }
  }
}

// Checks one level on its own. Defense levels have tighter rules: a single chapter, a time and
// damage factor above 0, and enough entries to keep spawning past the timer.
void DataValidator::CheckLevelData(const LevelData& level, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  // The length must lie above the minimum, not on it. The maximum is tested only if this passes,
  // so one value never gives two faults.
  if (r.Number("rightBoundariesCamera", level.rightBoundariesCamera, kMinMapLength, true)) {
    r.AtMost("rightBoundariesCamera", level.rightBoundariesCamera, kMaxMapLength);
  }
  const bool defense = level.fightMode == FightMode::Defense;
  if (!IsDefined(level.fightMode)) r.Fault("fightMode", "unknown value ", ToInt(level.fightMode));
  // The defense flag is passed as strict: 0 is accepted in other modes and refused in a defense
  // level.
  if (r.Number("timeDefense", level.timeDefense, 0, defense))
    r.AtMost("timeDefense", level.timeDefense, kMaxTimeDefense);
  if (r.Number("valueTakeDmg", level.valueTakeDmg, 0, defense))
    r.AtMost("valueTakeDmg", level.valueTakeDmg, kMaxFactor);

  // The chain below reports at most one fault about the number of chapters.
  const auto& chapters = level.listSpawnChapterInfor;
  if (chapters.empty()) {
    r.Fault("listSpawnChapterInfor", "has no chapters");
  } else if (defense && chapters.size() != 1) {
    // Only chapter 0 ever spawns in a defense level.
    r.Fault("listSpawnChapterInfor", "a defense level must have exactly one chapter, has ", chapters.size());
  } else if (chapters.size() > static_cast<std::size_t>(kMaxChapters)) {
    r.Fault("listSpawnChapterInfor", "has ", chapters.size(), " chapters, at most ", kMaxChapters);
  }
  // Stops at the chapter limit, so an oversized table does not flood the list; chapters beyond it
  // are not looked at.
  for (std::size_t c = 0; c < chapters.size() && c < static_cast<std::size_t>(kMaxChapters); ++c) {
    const SpawnLevelInfor& chapter = chapters[c];
    const std::string at = Path("listSpawnChapterInfor", c);
    if (r.Number(at + ".xValue", chapter.xValue, 0, true))
      r.AtMost(at + ".xValue", chapter.xValue, kMaxFactor);
    if (r.Number(at + ".yValue", chapter.yValue, 0, true))
      r.AtMost(at + ".yValue", chapter.yValue, kMaxFactor);
    const auto& entries = chapter.listWaveInfor;
    if (entries.empty()) {
      // A chapter with nothing to kill can never be cleared.
      r.Fault(at + ".listWaveInfor", "is empty");
    } else if (entries.size() > static_cast<std::size_t>(kMaxEntriesPerChapter)) {
      r.Fault(at + ".listWaveInfor", "has ", entries.size(), " entries, at most ", kMaxEntriesPerChapter);
      // The size fault stands for the whole chapter; its entries are not checked one by one.
      continue;
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const SpawnEnemyInfor& entry = entries[e];
      const std::string entryAt = Path(at + ".listWaveInfor", e);
      // Tested before PoolOf, which also returns none for an undefined value; the order keeps the
      // two messages apart.
      if (!IsDefined(entry.creepID)) {
        r.Fault(entryAt + ".creepID", "unknown creep ", ToInt(entry.creepID));
      } else if (!PoolOf(entry.creepID)) {
        // Counted but never spawned: the chapter could never be cleared.
        r.Fault(entryAt + ".creepID", EnumName(entry.creepID), " has no pool and can never spawn");
      }
      // An entry must spawn at least one creep, and the upper limit is tested only once that
      // holds.
      if (r.Number(entryAt + ".numberCreep", entry.numberCreep, 1)) {
        r.AtMost(entryAt + ".numberCreep", entry.numberCreep, kMaxCreepsPerEntry);
      }
    }
  }
  const std::size_t bosses = level.GetPointBoss().size();
  if (bosses > static_cast<std::size_t>(LevelData::kMaxBossChapters)) {
    r.Fault("listSpawnChapterInfor", "has ", bosses, " boss entries, at most ", LevelData::kMaxBossChapters,
            " (the progress bar has two boss markers)");
  }
  // An infinite or NaN time was already reported above, and comparing with it would tell nothing.
  if (defense && chapters.size() == 1 && std::isfinite(level.timeDefense)) {
    // The defense is won by the kill that follows the timer; if the entries run out first, the
    // last enemy may die before the time is up and nothing would end the level.
    const double spawnTime = static_cast<double>(chapters[0].listWaveInfor.size()) * kDefenseSpawnDelay;
    // Spawning counts entries, not creeps. With a delay of 2 s, for example, 30 entries last 60 s,
    // which passes for a timeDefense of 59 and fails for 60, since equality is not enough.
    if (spawnTime <= level.timeDefense) {
      r.Fault("listSpawnChapterInfor[0].listWaveInfor", "spawns for ", spawnTime,
              " s, must outlast timeDefense ", level.timeDefense, " s (one entry every ", kDefenseSpawnDelay,
              " s)");
    }
  }
}

// With exactCount the list needs one entry for each gun type, as ValidateAll asks of the resource
// table. Without it any non-empty list is accepted, but the entries it has must still be in gun
// type order.
void DataValidator::CheckGunDataUpgrade(const GunDataUpgrade& table, bool exactCount, std::string_view where,
                                        Faults& faults) {
  Reporter r(where, faults);
  const auto& list = table.listGunUpgrade;
  if (exactCount) {
    r.Length("listGunUpgrade", list, EnumCount<GunType>());
  } else if (list.empty()) {
    r.Fault("listGunUpgrade", "is empty");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const GunUpgradeElement& gun = list[i];
    const std::string at = Path("listGunUpgrade", i);
    if (ToInt(gun.gunType) != static_cast<int32_t>(i)) {
      r.Fault(at + ".gunType", "is ", TypeName(gun.gunType), ", entry ", i, " must be gun type ", i);
    }
    if (!IsDefined(gun.unlockType)) r.Fault(at + ".unlockType", "unknown value ", ToInt(gun.unlockType));
    // Both ends are allowed: levels run from 0 to GunElement::kMaxLevel.
    if (r.Number(at + ".gunLevel", gun.gunLevel, 0))
      r.AtMost(at + ".gunLevel", gun.gunLevel, GunElement::kMaxLevel);
    r.Number(at + ".numberRequireUnlock", gun.numberRequireUnlock, 0);
    r.Number(at + ".numberCurrentUnlock", gun.numberCurrentUnlock, 0);
    r.Number(at + ".numberCoinUnlock", gun.numberCoinUnlock, 0);
  }
}

// The counterpart of CheckGunDataUpgrade for characters, with the same meaning of exactCount and
// the same rule that entry i carries type i.
void DataValidator::CheckPlayerDataUpgrade(const PlayerDataUpgrade& table, bool exactCount,
                                           std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  const auto& list = table.listPlayerUpgrade;
  if (exactCount) {
    r.Length("listPlayerUpgrade", list, EnumCount<CharacterType>());
  } else if (list.empty()) {
    r.Fault("listPlayerUpgrade", "is empty");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PlayerUpgradeElement& hero = list[i];
    const std::string at = Path("listPlayerUpgrade", i);
    if (ToInt(hero.characterType) != static_cast<int32_t>(i)) {
      r.Fault(at + ".characterType", "is ", TypeName(hero.characterType), ", entry ", i,
              " must be character type ", i);
    }
    if (!IsDefined(hero.unlockType)) r.Fault(at + ".unlockType", "unknown value ", ToInt(hero.unlockType));
    // Zero is the first level and PlayerDataElement::kMaxLevel the last one accepted.
    if (r.Number(at + ".characterLevel", hero.characterLevel, 0)) {
      r.AtMost(at + ".characterLevel", hero.characterLevel, PlayerDataElement::kMaxLevel);
    }
    r.Number(at + ".levelCanUnlock", hero.levelCanUnlock, 0);
  }
}

// Looks at the wallet alone: balances must not be negative and the equipped types must exist.
// Whether they are owned depends on the upgrade tables, so ValidateAll tests that.
void DataValidator::CheckUserEmpty(const UserEmpty& wallet, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  r.Number("totalCoin", wallet.totalCoin, 0);
  r.Number("totalGem", wallet.totalGem, 0);
  if (!IsDefined(wallet.gunTypeEquipped))
    r.Fault("gunTypeEquipped", "unknown gun type ", ToInt(wallet.gunTypeEquipped));
  if (!IsDefined(wallet.characterEquipped)) {
    r.Fault("characterEquipped", "unknown character type ", ToInt(wallet.characterEquipped));
  }
}

// Checks each pack and its rewards first, then that the coin packs are all there and have a price.
void DataValidator::CheckDataShop(const DataShop& shop, std::string_view where, Faults& faults) {
  Reporter r(where, faults);
  std::set<int32_t> offers;
  for (std::size_t i = 0; i < shop.listPacks.size(); ++i) {
    const PackageEmpty& pack = shop.listPacks[i];
    const std::string at = Path("listPacks", i);
    // insert reports false when the number is already in the set, so the fault lands on the later
    // pack. GetElementIapById returns the first match, so a second pack with that number could not
    // be found through it.
    if (!offers.insert(pack.iapEnum).second)
      r.Fault(at + ".iapEnum", "offer ", pack.iapEnum, " appears twice");
    r.Number(at + ".gemPrice", pack.gemPrice, 0);
    if (pack.listValueRewards.empty()) r.Fault(at + ".listValueRewards", "is empty");
    for (std::size_t k = 0; k < pack.listValueRewards.size(); ++k) {
      const ValueReward& reward = pack.listValueRewards[k];
      const std::string rewardAt = Path(at + ".listValueRewards", k);
      // The meaning of valueReward depends on the type. For coins and gems it is an amount and
      // must be above 0; for a character or weapon it is an enum value, where 0 is valid.
      switch (reward.typeReward) {
        case RewardType::Coin:
        case RewardType::Gem:
          r.Number(rewardAt + ".valueReward", reward.valueReward, 0, true);
          break;
        case RewardType::Character:
          if (!IsDefinedValue<CharacterType>(reward.valueReward)) {
            r.Fault(rewardAt + ".valueReward", "unknown character type ", reward.valueReward);
          }
          break;
        case RewardType::Weapon:
          if (!IsDefinedValue<GunType>(reward.valueReward)) {
            r.Fault(rewardAt + ".valueReward", "unknown gun type ", reward.valueReward);
          }
          break;
        default:
          r.Fault(rewardAt + ".typeReward", "unknown reward type ", ToInt(reward.typeReward));
      }
    }
  }
  // The range includes both ends. A gemPrice of 0 passes the general test above but not here.
  for (int32_t offer = DataShop::kFirstCoinPack; offer <= DataShop::kLastCoinPack; ++offer) {
    const PackageEmpty* pack = shop.GetElementIapById(offer);
    if (!pack) {
      r.Fault("listPacks", "coin pack ", offer, " is missing");
    } else if (pack->gemPrice <= 0) {
      r.Fault("listPacks", "coin pack ", offer, " must cost gems");
    }
  }
}

// Adds up the experience a level can drop if all its creeps are killed and all pickups are
// collected. An entry of 5 creeps with 2 pickups worth 3 each gives 30; in a boss chapter it
// counts 60, unless the creep is itself a boss kind.
int64_t DataValidator::MaxExpOfLevel(const LevelData& level, const EnemyData& enemies) {
  const std::vector<int32_t> bossChapters = level.GetPointBoss();
  int64_t total = 0;
  for (std::size_t c = 0; c < level.listSpawnChapterInfor.size(); ++c) {
    const bool hasBoss =
        std::find(bossChapters.begin(), bossChapters.end(), static_cast<int32_t>(c)) != bossChapters.end();
    for (const SpawnEnemyInfor& entry : level.listSpawnChapterInfor[c].listWaveInfor) {
      const InforDrop* drop = enemies.GetInforDrop(entry.creepID);
      // An unknown creep or a count of 0 or less adds nothing, so a faulty table cannot crash the
      // sum or lower it.
      if (!drop || entry.numberCreep <= 0) continue;
      // The boss sequence spawns every entry of its chapter again, bosses once.
      const int64_t spawned =
          static_cast<int64_t>(entry.numberCreep) * (hasBoss && !IsBossKind(entry.creepID) ? 2 : 1);
      // spawned is 64-bit and stands first, so the whole product is computed in 64 bits. Negative
      // drops count as 0; two negative factors would otherwise give a positive amount.
      total += spawned * std::max(0, drop->numberDropExp) * std::max(0, drop->valueDropExp);
    }
  }
  return total;
}

// The last entry must start above the most experience a single level can give. If it starts at
// 500, a level giving 499 passes and one giving 500 is reported. Levels are judged one at a time,
// and their experience is not added together.
void DataValidator::CheckExpCoversLevels(const ExpMainData& exp, const EnemyData& enemies,
                                         const std::vector<LevelData>& levels, std::string_view where,
                                         Faults& faults) {
  if (exp.listExpMain.empty()) return;  // reported by CheckExpMainData
  Reporter r(where, faults);
  const int64_t lastStart = exp.listExpMain.back().minExpLevel;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int64_t most = MaxExpOfLevel(levels[i], enemies);
    if (most >= lastStart) {
      r.Fault("listExpMain", "level ", i, " can give ", most, " experience, but the last entry starts at ",
              lastStart, "; add entries beyond it");
    }
  }
}

// Loads and checks the tables one after another; a table that fails to load adds its error and the
// run goes on. The upgrade tables come before the wallet, and the experience and enemy tables
// before the levels, because the later tests compare against them.
DataValidator::Faults DataValidator::ValidateAll() {
  Faults faults;
  // Returns whether the table was loaded, so that callers do not check a table left empty or half
  // filled and bury the load error under follow-up faults.
  auto load = [&faults](const char* path, auto& table) {
    std::string error;
    if (engine::io::Resources::Load(path, table, &error)) return true;
    faults.push_back(error);
    return false;
  };
  auto where = [](const char* path) { return std::string(path) + ".json"; };

  GunData guns;
  if (load(GunData::kResourcePath, guns)) CheckGunData(guns, where(GunData::kResourcePath), faults);
  GunDataUpgrade gunUpgrades;
  // Kept in a variable because the wallet's ownership test further down needs it too.
  const bool haveGunUpgrades = load(GunDataUpgrade::kResourcePath, gunUpgrades);
  if (haveGunUpgrades) CheckGunDataUpgrade(gunUpgrades, true, where(GunDataUpgrade::kResourcePath), faults);
  PlayerData heroes;
  if (load(PlayerData::kResourcePath, heroes))
    CheckPlayerData(heroes, where(PlayerData::kResourcePath), faults);
  PlayerDataUpgrade heroUpgrades;
  const bool haveHeroUpgrades = load(PlayerDataUpgrade::kResourcePath, heroUpgrades);
  if (haveHeroUpgrades)
    CheckPlayerDataUpgrade(heroUpgrades, true, where(PlayerDataUpgrade::kResourcePath), faults);
  BoosterData boosters;
  if (load(BoosterData::kResourcePath, boosters))
    CheckBoosterData(boosters, where(BoosterData::kResourcePath), faults);
  AbilityData abilities;
  if (load(AbilityData::kResourcePath, abilities)) {
    CheckAbilityData(abilities, where(AbilityData::kResourcePath), faults);
  }
  EnemyData enemies;
  const bool haveEnemies = load(EnemyData::kResourcePath, enemies);
  if (haveEnemies) CheckEnemyData(enemies, where(EnemyData::kResourcePath), faults);
  ExpMainData exp;
  const bool haveExp = load(ExpMainData::kResourcePath, exp);
  if (haveExp) CheckExpMainData(exp, where(ExpMainData::kResourcePath), faults);

  // The first-start records the boot provides.
  constexpr const char* kStartWallet = SavedState::kStartUserEmptyPath;
  constexpr const char* kStartShop = SavedState::kStartDataShopPath;
  UserEmpty wallet;
  if (load(kStartWallet, wallet)) {
    CheckUserEmpty(wallet, where(kStartWallet), faults);
    Reporter r(where(kStartWallet), faults);
    // This lookup also runs when the upgrade table failed to load; haveGunUpgrades in the
    // condition below then keeps its result from being reported. An undefined gun type is left out
    // there as well, since CheckUserEmpty has already named it.
    const GunUpgradeElement* gun = gunUpgrades.GetGunElementData(wallet.gunTypeEquipped);
    if (haveGunUpgrades && IsDefined(wallet.gunTypeEquipped) &&
        (!gun || gun->unlockType != UnlockType::None)) {
      r.Fault("gunTypeEquipped", TypeName(wallet.gunTypeEquipped), " is not owned in ",
              where(GunDataUpgrade::kResourcePath));
    }
    // The same test for the character: a missing entry or an unlockType other than None counts as
    // not owned.
    const PlayerUpgradeElement* hero = heroUpgrades.GetPlayerElementData(wallet.characterEquipped);
    if (haveHeroUpgrades && IsDefined(wallet.characterEquipped) &&
        (!hero || hero->unlockType != UnlockType::None)) {
      r.Fault("characterEquipped", TypeName(wallet.characterEquipped), " is not owned in ",
              where(PlayerDataUpgrade::kResourcePath));
    }
  }
  DataShop shop;
  if (load(kStartShop, shop)) CheckDataShop(shop, where(kStartShop), faults);

  std::vector<LevelData> levels;
  for (int32_t i = 0; i < LevelData::kLevelCount; ++i) {
    const std::string path = LevelData::ResourcePath(i);
    LevelData level;
    std::string error;
    // A level that does not load is reported and left out of levels, so the experience test works
    // on the loaded ones.
    if (!engine::io::Resources::Load(path, level, &error)) {
      faults.push_back(error);
      continue;
    }
    CheckLevelData(level, path + ".json", faults);
    // Added even if CheckLevelData found faults; moved because the local is not used again.
    levels.push_back(std::move(level));
  }
  // Without both tables the comparison would say nothing about the levels.
  if (haveExp && haveEnemies)
    CheckExpCoversLevels(exp, enemies, levels, where(ExpMainData::kResourcePath), faults);

  std::vector<NamedCheck> checks;
  {
    // Copies the list under the lock and runs the checks without it. A check may then call
    // AddCheck or RemoveCheck without deadlocking on the mutex, and such a change takes effect in
    // the next run.
    std::lock_guard lock(ChecksMutex());
    checks = Checks();
  }
  for (const NamedCheck& named : checks) {
    try {
      // A standard exception becomes a fault under the check's name and the remaining checks still
      // run. Faults that the check added before it threw stay in the list.
      named.check(faults);
    } catch (const std::exception& e) {
      faults.push_back(named.name + ": check failed: " + e.what());
    }
  }
  return faults;
}

// Registering a name again replaces the old check in place, so it keeps its position in the run
// order and does not run twice.
void DataValidator::AddCheck(std::string name, Check check) {
  std::lock_guard lock(ChecksMutex());
  auto& checks = Checks();
  for (NamedCheck& named : checks) {
    if (named.name == name) {
      named.check = std::move(check);
      return;
    }
  }
  checks.push_back({std::move(name), std::move(check)});
}

// remove_if moves the checks to keep to the front in their order, and erase drops the rest. An
// unknown name changes nothing.
void DataValidator::RemoveCheck(std::string_view name) {
  std::lock_guard lock(ChecksMutex());
  auto& checks = Checks();
  checks.erase(
      std::remove_if(checks.begin(), checks.end(), [&](const NamedCheck& n) { return n.name == name; }),
      checks.end());
}

std::vector<std::string> ValidateAllData() {
  return DataValidator::ValidateAll();
}

}  // namespace game
