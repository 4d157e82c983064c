/*
 * Runs the data validator over sound and deliberately damaged data and compares the fault lines it
 * hands back. The table tests build tables by code, damage chosen fields and look for the location
 * and wording of the fault; one fault list is passed from check to check and cleared between
 * tables. The other tests validate the shipped resources, or swap in a replacement set of files
 * first and then run the whole validation. Comparing the joined text checks number, order and
 * wording of the faults at once, while a substring search tolerates further faults.
 */
#include "game/core/DataValidator.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/JsonMapper.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/SavedState.h"

namespace game {
namespace {

// Ends each fault with a newline, so an exact comparison with the result fails on a missing, extra
// or reordered fault. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// Finds the part anywhere inside a line, so a caller can leave out the file name or the tail of a
// message. Further faults in the list do not matter.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

class DataValidatorTest : public test::CoreTest {};

TEST_F(DataValidatorTest, TheShippedDataPasses) {
  // The joined list is the failure message, so one failing run names every fault in the data.
  const auto faults = ValidateAllData();
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The shipped levels also keep the design rules of the world plan, not only the hard limits.
TEST_F(DataValidatorTest, TheShippedLevelsCoverEveryKindAndKeepTheWorldPlan) {
  // Gathers the kinds over all levels, because a kind has to appear somewhere, not in each level.
  std::set<CreepID> seen;
  int defense = 0, protect = 0;
  for (int32_t i = 0; i < LevelData::kLevelCount; ++i) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LevelData::LoadShipped(i, level, &error)) << error;
    for (const auto& chapter : level.listSpawnChapterInfor) {
      for (const auto& entry : chapter.listWaveInfor) seen.insert(entry.creepID);
    }
    // The comparison adds 0 or 1.
    defense += level.fightMode == FightMode::Defense;
    protect += level.fightMode == FightMode::Protect;
    // Indexes 0 to 4, the first world, must do without Protect levels.
    if (i < 5) {
      EXPECT_NE(level.fightMode, FightMode::Protect) << "level " << i;
    }
  }
  for (std::size_t c = 0; c < EnumCount<CreepID>(); ++c) {
    const auto id = static_cast<CreepID>(c);
    // Orange is exempt: it has no pool to spawn from, and the level check reports any entry that
    // uses it.
    if (id != CreepID::Orange) {
      EXPECT_TRUE(seen.count(id)) << EnumName(id) << " never appears";
    }
  }
  EXPECT_GE(defense, 3);
  EXPECT_GE(protect, 3);

  LevelData tutorial, rocket, last;
  std::string error;
  ASSERT_TRUE(LevelData::LoadShipped(0, tutorial, &error));
  // GetPointBoss gives the indexes of chapters with a boss, so its first element can index the
  // chapter list below. The boss must also be the first entry of that chapter.
  EXPECT_EQ(tutorial.GetPointBoss().size(), 1u);
  EXPECT_EQ(tutorial.listSpawnChapterInfor[static_cast<std::size_t>(tutorial.GetPointBoss()[0])]
                .listWaveInfor[0]
                .creepID,
            CreepID::SpiderTrain);
  // Levels 2 and 3 may use these kinds alone; one other kind in either level fails the test.
  const std::set<CreepID> walking = {CreepID::JumboJosh, CreepID::ToiletManCreep, CreepID::Juan,
                                     CreepID::Green,     CreepID::CaptainFiddle,  CreepID::Jumbo2,
                                     CreepID::Jumbo3};
  bool walkingDefense = false;
  for (int32_t i : {2, 3}) {
    LevelData level;
    ASSERT_TRUE(LevelData::LoadShipped(i, level, &error));
    // One Defense level among the two is enough, so the flag is collected over the loop and tested
    // after it.
    walkingDefense = walkingDefense || level.fightMode == FightMode::Defense;
    for (const auto& chapter : level.listSpawnChapterInfor) {
      for (const auto& entry : chapter.listWaveInfor)
        EXPECT_TRUE(walking.count(entry.creepID)) << "level " << i;
    }
  }
  EXPECT_TRUE(walkingDefense);
  ASSERT_TRUE(LevelData::LoadShipped(4, last, &error));
  // Stops the test here unless there is exactly one boss chapter, since the next line reads
  // element 0.
  ASSERT_EQ(last.GetPointBoss().size(), 1u);
  const auto& bossChapter = last.listSpawnChapterInfor[static_cast<std::size_t>(last.GetPointBoss()[0])];
  const CreepID boss = bossChapter.listWaveInfor[0].creepID;
  EXPECT_TRUE(boss == CreepID::SpiderTrainGray || boss == CreepID::SpiderTrainBlue ||
              boss == CreepID::SpiderTrainYellow);
}

// A level that passes every check, used as the starting point for damage. Both chapters hold the
// same two entries but are separate copies, so a test can break index 1 and leave index 0 sound.
// Together they hold 6 JumboJosh and 4 Juan, and the experience test further down counts on those
// 6.
LevelData ValidLevel() {
  LevelData level;
  level.rightBoundariesCamera = 100;
  level.timeDefense = 60;
  level.valueTakeDmg = 1;
  SpawnLevelInfor chapter;
  chapter.xValue = 1;
  chapter.yValue = 1;
  chapter.listWaveInfor = {{CreepID::JumboJosh, 3}, {CreepID::Juan, 2}};
  level.listSpawnChapterInfor = {chapter, chapter};
  return level;
}

// One way to break a sound level. The name becomes part of the test's name, so it has to be unique
// in the table and may hold only letters, digits and underscores.
struct LevelFault {
  const char* name;
  std::function<void(LevelData&)> breakIt;
  const char* expected;  // part of the fault line
};

class LevelFaultTest : public testing::TestWithParam<LevelFault> {};

TEST_P(LevelFaultTest, IsReported) {
  LevelData level = ValidLevel();
  // The untouched level is checked first. Only because that leaves the list empty can the faults
  // of the second call be put down to breakIt.
  DataValidator::Faults faults;
  DataValidator::CheckLevelData(level, "Level.json", faults);
  ASSERT_TRUE(faults.empty()) << Joined(faults);

  GetParam().breakIt(level);
  DataValidator::CheckLevelData(level, "Level.json", faults);
  ASSERT_FALSE(faults.empty());
  // A single change may break several rules, so the expected text has to appear in one of the
  // lines, not in all.
  EXPECT_TRUE(AnyContains(faults, GetParam().expected)) << Joined(faults);
  // Searching backwards from position 0 can match only at the very start, so 0 means that the line
  // begins with the name passed to the check.
  for (const auto& line : faults) EXPECT_EQ(line.rfind("Level.json: ", 0), 0u) << line;
}

// Turns the level into a Defense level with one chapter of equal entries. Their number decides how
// long spawning lasts: at 3 s between entries, 20 entries reach no further than 60 s, which does
// not outlast the valid level's timeDefense of 60, while 30 reach well beyond it.
void MakeDefense(LevelData& level, std::size_t entries) {
  level.fightMode = FightMode::Defense;
  level.listSpawnChapterInfor.resize(1);
  level.listSpawnChapterInfor[0].listWaveInfor.assign(entries, {CreepID::JumboJosh, 2});
}

// Each row starts from a fresh valid level. Where a limit is strict the row uses the limit itself:
// a right boundary of 15 fails because it must be above 15, and a factor of 0 because it must be
// above 0. The rows that damage index 1 also prove that the reported path carries the real
// indexes.
INSTANTIATE_TEST_SUITE_P(
    Broken, LevelFaultTest,
    testing::Values(
        LevelFault{"DefenseWithTwoChapters",
                   [](LevelData& l) {
                     // Thirty entries satisfy the timing rule, which leaves the number of chapters
                     // as the thing that is wrong.
                     MakeDefense(l, 30);
                     // Appending a vector's own element is well defined, even when the vector has
                     // to grow for it.
                     l.listSpawnChapterInfor.push_back(l.listSpawnChapterInfor[0]);
                   },
                   "exactly one chapter, has 2"},
        LevelFault{"DefenseSpawnsEndBeforeTheTimer", [](LevelData& l) { MakeDefense(l, 20); },
                   "must outlast timeDefense"},
        LevelFault{"DefenseWithoutTime",
                   [](LevelData& l) {
                     // MakeDefense keeps timeDefense at 60, so the zero has to be set separately.
                     MakeDefense(l, 30);
                     l.timeDefense = 0;
                   },
                   "timeDefense: is 0"},
        LevelFault{
            "OrangeHasNoPool",
            [](LevelData& l) { l.listSpawnChapterInfor[1].listWaveInfor[1].creepID = CreepID::Orange; },
            "listSpawnChapterInfor[1].listWaveInfor[1].creepID: Orange has no pool"},
        LevelFault{"UnknownCreep",
                   [](LevelData& l) {
                     // No enumerator has this value, so the fault line must fall back to the
                     // number instead of a name.
                     l.listSpawnChapterInfor[0].listWaveInfor[0].creepID = static_cast<CreepID>(99);
                   },
                   "unknown creep 99"},
        LevelFault{"NoCreepsInEntry",
                   [](LevelData& l) { l.listSpawnChapterInfor[0].listWaveInfor[0].numberCreep = 0; },
                   "numberCreep: is 0, must be at least 1"},
        LevelFault{"HugeCount",
                   [](LevelData& l) { l.listSpawnChapterInfor[0].listWaveInfor[0].numberCreep = 5000000; },
                   "must be at most 100"},
        LevelFault{"EmptyChapter", [](LevelData& l) { l.listSpawnChapterInfor[1].listWaveInfor.clear(); },
                   "listSpawnChapterInfor[1].listWaveInfor: is empty"},
        LevelFault{"NoChapters", [](LevelData& l) { l.listSpawnChapterInfor.clear(); }, "has no chapters"},
        LevelFault{"ThreeBossEntries",
                   [](LevelData& l) {
                     // Boss entries are summed over the level: one in the first chapter and two in
                     // the second make 3. Counting by chapter would find no more than 2 and miss
                     // the fault.
                     l.listSpawnChapterInfor[0].listWaveInfor.push_back({CreepID::BoxiBoo, 1});
                     l.listSpawnChapterInfor[1].listWaveInfor.push_back({CreepID::Vevedor, 1});
                     l.listSpawnChapterInfor[1].listWaveInfor.push_back({CreepID::SpiderTrainBlue, 1});
                   },
                   "has 3 boss entries, at most 2"},
        LevelFault{"NonFiniteFactor", [](LevelData& l) { l.listSpawnChapterInfor[0].yValue = std::nanf(""); },
                   "yValue: not a finite number"},
        LevelFault{"ZeroDamageFactor", [](LevelData& l) { l.listSpawnChapterInfor[1].xValue = 0; },
                   "xValue: is 0, must be above 0"},
        LevelFault{"MapTooShortForTheProgressBar", [](LevelData& l) { l.rightBoundariesCamera = 15; },
                   "rightBoundariesCamera: is 15, must be above 15"},
        LevelFault{"UnknownFightMode", [](LevelData& l) { l.fightMode = static_cast<FightMode>(3); },
                   "fightMode: unknown value 3"}),
    [](const auto& p) { return std::string(p.param.name); });

// A gun table that passes: one entry for each gun type, in enum order because an entry's position
// must equal its type, and 21 values in every column.
GunData ValidGuns() {
  GunData guns;
  for (std::size_t i = 0; i < EnumCount<GunType>(); ++i) {
    GunElement gun;
    gun.gunType = static_cast<GunType>(i);
    gun.baseDamage.assign(21, 10);
    gun.baseAttackSpeed.assign(21, 2);
    gun.baseBulletSpeed.assign(21, 20);
    gun.coinUpgrade.assign(21, 100);
    gun.textUpgradeColor.assign(21, Color32{});
    gun.indexSpriteBullet.assign(21, 0);
    guns.listGunElementData.push_back(gun);
  }
  return guns;
}

TEST(TableFaultTest, GunTableLengthsOrderAndNumbers) {
  DataValidator::Faults faults;
  DataValidator::CheckGunData(ValidGuns(), "GunData.json", faults);
  ASSERT_TRUE(faults.empty()) << Joined(faults);

  // Five changes, each on a different part of the table, so that none hides another. They give six
  // faults: one short column, two wrong types from the swap, one zero speed, one colour channel
  // and one missing entry.
  GunData guns = ValidGuns();
  guns.listGunElementData[3].baseDamage.pop_back();
  std::swap(guns.listGunElementData[5].gunType, guns.listGunElementData[6].gunType);
  guns.listGunElementData[7].baseAttackSpeed[4] = 0;
  // The channel can hold more than a byte, so an out-of-range colour survives until the check sees
  // it.
  guns.listGunElementData[8].textUpgradeColor[2].g = 300;
  // Drops the last gun, entry 10, so the indexes damaged above stay valid.
  guns.listGunElementData.pop_back();
  DataValidator::CheckGunData(guns, "GunData.json", faults);
  const std::string all = Joined(faults);
  EXPECT_TRUE(AnyContains(faults, "GunData.json: listGunElementData: has 10 entries, must have 11")) << all;
  EXPECT_TRUE(AnyContains(faults, "listGunElementData[3].baseDamage: has 20 entries, must have 21")) << all;
  EXPECT_TRUE(AnyContains(faults, "listGunElementData[5].gunType: is PulseRifle, entry 5 must be gun type 5"))
      << all;
  EXPECT_TRUE(AnyContains(faults, "listGunElementData[7].baseAttackSpeed[4]: is 0, must be above 0")) << all;
  EXPECT_TRUE(AnyContains(faults, "listGunElementData[8].textUpgradeColor[2]: channel 300")) << all;
  // The exact count shows that the damage causes no follow-on faults beyond those searched for.
  EXPECT_EQ(faults.size(), 6u) << all;  // the swap breaks two entries
}

TEST(TableFaultTest, UpgradeTablesKeepTheOrderingInvariant) {
  GunDataUpgrade guns;
  guns.listGunUpgrade.resize(11);
  for (std::size_t i = 0; i < 11; ++i) guns.listGunUpgrade[i].gunType = static_cast<GunType>(i);
  DataValidator::Faults faults;
  // The flag asks for the full length. With true, nine entries are a fault; with false, the same
  // nine pass as long as they are in order.
  DataValidator::CheckGunDataUpgrade(guns, true, "shipped", faults);
  guns.listGunUpgrade.resize(9);  // a stored copy may be shorter...
  DataValidator::CheckGunDataUpgrade(guns, false, "stored", faults);
  ASSERT_TRUE(faults.empty()) << Joined(faults);
  DataValidator::CheckGunDataUpgrade(guns, true, "shipped", faults);  // ...the shipped one may not
  EXPECT_EQ(Joined(faults), "shipped: listGunUpgrade: has 9 entries, must have 11\n");

  faults.clear();
  PlayerDataUpgrade heroes;
  heroes.listPlayerUpgrade.resize(10);
  for (std::size_t i = 0; i < 10; ++i)
    heroes.listPlayerUpgrade[i].characterType = static_cast<CharacterType>(i);
  // Captain is the right type for entry 2, so this line alone breaks nothing. The same type in
  // entry 3 is what the expected text reports, which shows that position decides and not mere
  // repetition.
  heroes.listPlayerUpgrade[2].characterType = CharacterType::Captain;
  heroes.listPlayerUpgrade[3].characterType = CharacterType::Captain;
  // One above the highest level allowed, 10.
  heroes.listPlayerUpgrade[4].characterLevel = 11;
  DataValidator::CheckPlayerDataUpgrade(heroes, true, "heroes", faults);
  EXPECT_EQ(Joined(faults),
            "heroes: listPlayerUpgrade[3].characterType: is Captain, entry 3 must be character type 3\n"
            "heroes: listPlayerUpgrade[4].characterLevel: is 11, must be at most 10\n");
}

TEST(TableFaultTest, CharacterEnemyExperienceAbilityAndShopFaults) {
  DataValidator::Faults faults;
  PlayerData heroes;
  heroes.listPlayerData.resize(10);
  for (std::size_t i = 0; i < 10; ++i) {
    auto& hero = heroes.listPlayerData[i];
    hero.characterType = static_cast<CharacterType>(i);
    // Each hero column needs exactly 11 values, which gives one for every level from 0 to 10.
    hero.baseHP.assign(11, 300);
    hero.baseMoveSpeed.assign(11, 5);
    hero.priceUpdate.assign(11, 100);
  }
  // Shortens one column of the last hero, so the check has to go through all ten to find it.
  heroes.listPlayerData[9].baseHP.resize(10);
  DataValidator::CheckPlayerData(heroes, "PlayerData.json", faults);
  EXPECT_EQ(Joined(faults), "PlayerData.json: listPlayerData[9].baseHP: has 10 entries, must have 11\n");

  faults.clear();
  EnemyData enemies;
  enemies.listEnemyData.resize(16);
  for (std::size_t i = 0; i < 16; ++i) {
    auto& enemy = enemies.listEnemyData[i];
    enemy.enemyID = static_cast<CreepID>(i);
    enemy.moveSpeed = 2;
    enemy.health = 100;
    enemy.damage = 10;
  }
  // Positive but below 1: health has to be at least 1, not just above 0.
  enemies.listEnemyData[3].health = 0.5f;
  // Three coins would drop while their value is still 0. A zero value is accepted where nothing is
  // dropped, as the other enemies show.
  enemies.listEnemyData[4].inforDrop.numberDropCoin = 3;
  DataValidator::CheckEnemyData(enemies, "EnemyData.json", faults);
  EXPECT_EQ(Joined(faults),
            "EnemyData.json: listEnemyData[3].health: is 0.5, must be at least 1\n"
            "EnemyData.json: listEnemyData[4].inforDrop.valueDropCoin: is 0 while pickups are dropped\n");

  faults.clear();
  ExpMainData exp;
  // Each start must equal the previous start plus its expToNext. Entry 1 fits with 0 + 10 = 10,
  // entry 2 should start at 10 + 20 = 30 but says 31. Its expToNext of 0 is a second fault, so the
  // last entry is not exempt.
  exp.listExpMain = {{0, 10}, {10, 20}, {31, 0}};
  DataValidator::CheckExpMainData(exp, "Exp.json", faults);
  EXPECT_EQ(
      Joined(faults),
      "Exp.json: listExpMain[2].minExpLevel: is 31, must be 30 (previous level's start plus its expToNext)\n"
      "Exp.json: listExpMain[2].expToNext: is 0, must be above 0\n");

  faults.clear();
  // A consistent table whose last level starts at 30, below the 36 experience that the level built
  // next can give.
  exp.listExpMain = {{0, 10}, {10, 20}, {30, 30}};
  // The first two numbers are the count and the value of experience pickups, 2 x 3.
  enemies.listEnemyData[0].inforDrop = {2, 3, 0, 0, 0, 0};  // 6 experience a JumboJosh
  LevelData level = ValidLevel();                           // 6 JumboJosh: 36 experience
  DataValidator::CheckExpCoversLevels(exp, enemies, {level}, "Exp.json", faults);
  EXPECT_TRUE(AnyContains(faults, "level 0 can give 36 experience, but the last entry starts at 30"))
      << Joined(faults);
  // A boss chapter spawns its other entries twice.
  level.listSpawnChapterInfor[1].listWaveInfor.push_back({CreepID::BoxiBoo, 1});
  // The first chapter gives 3 x 6 = 18. The second now holds a boss, so its JumboJosh count double
  // and give 36, which makes 54. The boss itself adds nothing, as its drop values are zero.
  EXPECT_EQ(DataValidator::MaxExpOfLevel(level, enemies), 54);

  faults.clear();
  AbilityData abilities;
  abilities.listAbilityItem.resize(6);
  for (auto& item : abilities.listAbilityItem) {
    // One group with two stats is the shape that the check accepts for each of the six items.
    item.listContainAbilityStat.resize(1);
    item.listContainAbilityStat[0].listAbilityStats.resize(2);
  }
  abilities.listAbilityItem[0].listContainAbilityStat[0].listAbilityStats[1].percentChanged = -60;
  abilities.listAbilityItem[1].listContainAbilityStat[0].listAbilityStats[1].percentChanged = -40;
  // Shrinking throws away the second stat together with the -40 just set. That is why it is set
  // again after the list grows back to two.
  abilities.listAbilityItem[1].listContainAbilityStat[0].listAbilityStats.resize(1);
  DataValidator::CheckAbilityData(abilities, "Ability.json", faults);
  EXPECT_TRUE(AnyContains(
      faults, "listAbilityItem[1].listContainAbilityStat[0].listAbilityStats: has 1 stats, needs 2"))
      << Joined(faults);
  faults.clear();
  abilities.listAbilityItem[1].listContainAbilityStat[0].listAbilityStats.resize(2);
  abilities.listAbilityItem[1].listContainAbilityStat[0].listAbilityStats[1].percentChanged = -40;
  DataValidator::CheckAbilityData(abilities, "Ability.json", faults);
  // Reductions add up: 100 - 60 - 40 leaves 0% damage. Each item alone would leave some, so the
  // fault shows only when both are taken together.
  EXPECT_EQ(Joined(faults),
            "Ability.json: listAbilityItem: damage drops to 0% with multi-shot taken 1 and double bullet 1 "
            "times\n");

  faults.clear();
  DataShop shop;
  // Offer 9 comes twice and 8 not at all, so one table covers both rules. The later of the two
  // equal packs, index 3, is the one reported.
  for (int32_t offer : {6, 7, 9, 9})
    shop.listPacks.push_back({offer, "t", 10, "", {{RewardType::Coin, 100}}});
  // For a weapon the reward value is a gun type, not an amount, so 42 is checked against the known
  // types.
  shop.listPacks[0].listValueRewards.push_back({RewardType::Weapon, 42});
  DataValidator::CheckDataShop(shop, "Shop.json", faults);
  EXPECT_EQ(Joined(faults),
            "Shop.json: listPacks[0].listValueRewards[1].valueReward: unknown gun type 42\n"
            "Shop.json: listPacks[3].iapEnum: offer 9 appears twice\n"
            "Shop.json: listPacks: coin pack 8 is missing\n");
}

TEST_F(DataValidatorTest, MissingTablesAreReportedAndAddedChecksRun) {
  // The replacement set holds one table, and a faulty one. The run therefore has to report the
  // absent tables and still check the one it finds, instead of stopping at the first problem.
  UseDataFiles({{"PlayerData/BoosterData", "{\"valueBoosterDamage\": -1}"}});
  // The check is registered under a name and stays until it is removed by that name. Left in place
  // it would make the clean run at the end of this test fail.
  DataValidator::AddCheck(
      "maps", [](DataValidator::Faults& faults) { faults.push_back("maps: Level3 has no gates"); });
  const auto faults = DataValidator::ValidateAll();
  DataValidator::RemoveCheck("maps");
  const std::string all = Joined(faults);
  EXPECT_TRUE(AnyContains(faults, "PlayerData/GunData")) << all;
  EXPECT_TRUE(AnyContains(faults, "LevelsData/Level19")) << all;
  EXPECT_TRUE(AnyContains(faults, "PlayerData/BoosterData.json: valueBoosterDamage: is -1, must be above 0"))
      << all;
  // Being last shows that added checks run after the built-in ones.
  EXPECT_EQ(faults.back(), "maps: Level3 has no gates");
  // A fault has to stay on one line, even when it carries the text of a load error.
  for (const auto& line : faults) EXPECT_EQ(line.find('\n'), std::string::npos) << line;

  test::RestoreShippedRoots();
  // With the shipped files back there are no faults, so the ones above came from the replaced data
  // and the removed check no longer runs.
  EXPECT_TRUE(DataValidator::ValidateAll().empty());
}

TEST_F(DataValidatorTest, StartWalletMustEquipOwnedItems) {
  // Returns a resource's path with its JSON text. A failed load is recorded as a test failure but
  // yields an empty text, so the remaining files are still copied.
  auto copy = [](const char* path) {
    std::string error;
    auto doc = engine::io::Resources::LoadJson(path, &error);
    EXPECT_TRUE(doc) << error;
    return std::make_pair(std::string(path), doc ? doc->dump() : std::string());
  };
  // The shipped texts must be read before UseDataFiles switches to the new set. All the other
  // tables are copied unchanged so that the wallet is the only thing left to complain about.
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* path :
       {GunData::kResourcePath, GunDataUpgrade::kResourcePath, PlayerData::kResourcePath,
        PlayerDataUpgrade::kResourcePath, BoosterData::kResourcePath, AbilityData::kResourcePath,
        EnemyData::kResourcePath, ExpMainData::kResourcePath, SavedState::kStartDataShopPath}) {
    files.push_back(copy(path));
  }
  for (int32_t i = 0; i < LevelData::kLevelCount; ++i)
    files.push_back(copy(LevelData::ResourcePath(i).c_str()));
  // The numbers are positions in the two enums: 4 is AWP and 9 is TVMan. Both are valid values, so
  // the faults can come only from comparing the wallet with the ownership in the two upgrade
  // tables.
  files.push_back(
      {SavedState::kStartUserEmptyPath, "{\"totalCoin\":100,\"gunTypeEquipped\":4,\"characterEquipped\":9}"});
  UseDataFiles(files);
  EXPECT_EQ(Joined(DataValidator::ValidateAll()),
            "PlayerData/UserEmpty.json: gunTypeEquipped: AWP is not owned in PlayerData/GunDataUpgrade.json\n"
            "PlayerData/UserEmpty.json: characterEquipped: TVMan is not owned in "
            "PlayerData/PlayerDataUpgrade.json\n");
}

}  // namespace
}  // namespace game
