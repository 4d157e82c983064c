/*
 * Pins down the arithmetic, lookups, JSON text and enum numbering of the game's data records,
 * using small tables built in memory instead of the shipped ones. The ability tests share one
 * sample table, whose item order has to match the ability numbering; the other tests build their
 * own records. Several checks fix exact numbers and spellings because records are stored as JSON
 * with enums written as integers, so a renumbered value would change what existing data means.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/JsonMapper.h"
#include "game/core/AbilityData.h"
#include "game/core/CreepID.h"
#include "game/core/DataShop.h"
#include "game/core/EffectEnum.h"
#include "game/core/EnemyData.h"
#include "game/core/ExpMainData.h"
#include "game/core/GunData.h"
#include "game/core/GunDataUpgrade.h"
#include "game/core/LevelData.h"
#include "game/core/ObstacleType.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataUpgrade.h"
#include "game/core/StaticValue.h"
#include "game/core/UserEmpty.h"

namespace game {
namespace {

// Every entry gets the type attackSpeed, even the ones read as damage. The lookups tested here go
// by position in the list: entry 0 is attack speed and entry 1 damage for the shot abilities,
// while a boost has entry 0 alone.
ContainAbilityStat Step(std::vector<float> percents) {
  ContainAbilityStat step;
  for (float p : percents) step.listAbilityStats.push_back({AbilityType::attackSpeed, p});
  return step;
}

// Multi-shot: two steps of (attack speed %, damage %); double bullet one step; the boosts one %.
AbilityData SampleAbilities() {
  AbilityData data;
  // The index is the ability's number: 0 multi-shot, 1 double bullet, 2 damage boost, 3 attack
  // speed boost, 4 health regeneration, 5 maximum health. Moving an item would make the getters
  // read another ability's percentages.
  data.listAbilityItem.resize(6);
  data.listAbilityItem[0].listContainAbilityStat = {Step({-10, -25}), Step({-15, -35})};
  data.listAbilityItem[1].listContainAbilityStat = {Step({4, -30})};
  data.listAbilityItem[2].listContainAbilityStat = {Step({15})};
  data.listAbilityItem[3].listContainAbilityStat = {Step({12})};
  data.listAbilityItem[4].listContainAbilityStat = {Step({30})};
  data.listAbilityItem[5].listContainAbilityStat = {Step({20})};
  return data;
}

TEST(AbilityDataTest, StepAbilitiesReadTheirOwnStepAndBoostsScaleWithTheCount) {
  const AbilityData a = SampleAbilities();
  // A count of zero means the ability is not owned and must give 0, not the first step.
  EXPECT_FLOAT_EQ(a.GetDmg(0, 0), 0);
  EXPECT_FLOAT_EQ(a.GetAttackSpeed(0, 0), 0);
  EXPECT_FLOAT_EQ(a.GetBaseDmg(0), 0);
  EXPECT_FLOAT_EQ(a.GetBaseAttackSpeed(0), 0);
  EXPECT_FLOAT_EQ(a.GetBaseMaxHealth(0), 0);

  EXPECT_FLOAT_EQ(a.GetDmg(1, 0), -0.25f);
  EXPECT_FLOAT_EQ(a.GetDmg(2, 0), -0.35f);  // step 2 itself, not the sum of steps 1 and 2
  EXPECT_FLOAT_EQ(a.GetDmg(0, 1), -0.30f);
  // The two abilities add up: -35 % from multi-shot step 2 and -30 % from double bullet give
  // -0.65. Attack speed below works alike: -15 % and +4 % give -0.11.
  EXPECT_FLOAT_EQ(a.GetDmg(2, 1), -0.65f);
  EXPECT_FLOAT_EQ(a.GetAttackSpeed(1, 0), -0.10f);
  EXPECT_FLOAT_EQ(a.GetAttackSpeed(2, 1), -0.11f);

  EXPECT_FLOAT_EQ(a.GetBaseDmg(1), 0.15f);
  // Boosts have one step that is multiplied by the count: 3 times 15 % is 0.45.
  EXPECT_FLOAT_EQ(a.GetBaseDmg(3), 0.45f);
  EXPECT_FLOAT_EQ(a.GetBaseAttackSpeed(2), 0.24f);
  // The argument here is an amount of health, not a count: 30 % of 200 is 60.
  EXPECT_FLOAT_EQ(a.GetHpRegen(200), 60);
  EXPECT_FLOAT_EQ(a.GetBaseMaxHealth(3), 0.6f);
}

TEST(AbilityDataTest, CountsPastTheTableKeepTheLastStepAndMissingDataGivesZero) {
  const AbilityData a = SampleAbilities();
  // Multi-shot has two steps, so a count of 5 stays at step 2 and gives -0.35.
  EXPECT_FLOAT_EQ(a.GetDmg(5, 0), -0.35f);
  EXPECT_FLOAT_EQ(a.GetDmg(0, 3), -0.30f);
  EXPECT_FLOAT_EQ(a.Percent(AbilityName::AttackDmgBoost, 1, 1), 0);  // no stat 1
  // The table has six items, so ability 9 lies past its end and yields 0 instead of reading out of
  // range.
  EXPECT_FLOAT_EQ(a.Percent(static_cast<AbilityName>(9), 1, 0), 0);
  EXPECT_FLOAT_EQ(AbilityData{}.GetDmg(1, 1), 0);
  EXPECT_FLOAT_EQ(AbilityData{}.GetHpRegen(100), 0);
}

SpawnLevelInfor Chapter(std::vector<SpawnEnemyInfor> entries) {
  SpawnLevelInfor chapter;
  chapter.listWaveInfor = std::move(entries);
  chapter.xValue = chapter.yValue = 1;
  return chapter;
}

TEST(LevelDataTest, GetPointBossListsOneChapterPerBossEntry) {
  LevelData level;
  EXPECT_TRUE(level.GetPointBoss().empty());

  level.listSpawnChapterInfor = {Chapter({{CreepID::JumboJosh, 3}}), Chapter({{CreepID::Drone, 2}}),
                                 Chapter({{CreepID::Juan, 1}, {CreepID::Orange, 1}}),
                                 Chapter({{CreepID::Juan, 2}, {CreepID::BoxiBoo, 1}})};
  // Chapters are numbered from 0. Only the last of the four holds a boss, BoxiBoo, so the list is
  // just 3; JumboJosh in chapter 0 does not count as one.
  EXPECT_EQ(level.GetPointBoss(), (std::vector<int32_t>{3}));

  level.listSpawnChapterInfor.push_back(Chapter({{CreepID::SpiderTrainGray, 1}, {CreepID::Vevedor, 1}}));
  // The new chapter 4 has two boss entries and is therefore listed twice; duplicates are kept.
  EXPECT_EQ(level.GetPointBoss(), (std::vector<int32_t>{3, 4, 4}));
}

TEST(LevelDataTest, BossKindsAreExactlyValues3_4_6_7_8_13) {
  std::set<int32_t> bosses;
  // The loop also tries -1 and 16, and the set is compared whole, so one boss too many fails just
  // as one too few does.
  for (int32_t v = -1; v <= 16; ++v) {
    if (IsBossKind(static_cast<CreepID>(v))) bosses.insert(v);
  }
  EXPECT_EQ(bosses, (std::set<int32_t>{3, 4, 6, 7, 8, 13}));
}

TEST(LevelDataTest, JsonMembersComeInTheUploadOrder) {
  LevelData level;
  level.listSpawnChapterInfor = {Chapter({{CreepID::Juan, 2}})};
  // The whole text is compared, which fixes member names, their order, the ".0" on whole floats
  // and enums written as numbers.
  EXPECT_EQ(
      engine::io::ToJsonString(level),
      "{\"rightBoundariesCamera\":0.0,\"fightMode\":0,\"timeDefense\":0.0,\"valueTakeDmg\":0.0,"
      "\"listSpawnChapterInfor\":[{\"listWaveInfor\":[{\"creepID\":1,\"numberCreep\":2}],\"xValue\":1.0,"
      "\"yValue\":1.0}]}");
  EXPECT_EQ(LevelData::ResourcePath(0), "LevelsData/Level0");
  EXPECT_EQ(StaticValue::LevelDataKey(17), "LevelData17");
}

TEST(RecordsTest, WalletJsonHasTheStoredShapeAndReadsIgnoreUnknownMembers) {
  UserEmpty wallet;
  EXPECT_EQ(engine::io::ToJsonString(wallet),
            "{\"totalCoin\":0.0,\"totalGem\":0.0,\"gunTypeEquipped\":0,\"characterEquipped\":0}");
  std::string error;
  // The input leaves out totalCoin, which keeps its value of 0, and carries a member the record
  // does not know, which must not make the read fail.
  ASSERT_TRUE(engine::io::FromJsonString("{\"totalGem\":7.5,\"characterEquipped\":3,\"futureField\":[1]}",
                                         wallet, &error, "UserEmpty"))
      << error;
  EXPECT_FLOAT_EQ(wallet.totalGem, 7.5f);
  EXPECT_EQ(wallet.characterEquipped, CharacterType::Dezeze);
  EXPECT_FLOAT_EQ(wallet.totalCoin, 0);
}

TEST(LookupTest, LookupsFindTheFirstMatchAndMissReturnsNone) {
  GunData guns;
  // Element 0 keeps its default type, so AWP at index 1 has to be found by its type and not by its
  // place.
  guns.listGunElementData.resize(2);
  guns.listGunElementData[1].gunType = GunType::AWP;
  guns.listGunElementData[1].forceSpeed = 3;
  ASSERT_NE(guns.GetGunElementData(GunType::AWP), nullptr);
  EXPECT_FLOAT_EQ(guns.GetGunElementData(GunType::AWP)->forceSpeed, 3);
  EXPECT_EQ(guns.GetGunElementData(GunType::FlameGun), nullptr);

  GunDataUpgrade gunUpgrades;
  // Two entries share the type AK; the first one, level 1, wins.
  gunUpgrades.listGunUpgrade = {{GunType::AK, UnlockType::None, 1}, {GunType::AK, UnlockType::None, 2}};
  ASSERT_NE(gunUpgrades.GetGunElementData(GunType::AK), nullptr);
  EXPECT_EQ(gunUpgrades.GetGunElementData(GunType::AK)->gunLevel, 1);
  EXPECT_EQ(gunUpgrades.GetGunElementData(GunType::Bizon), nullptr);

  PlayerData heroes;
  heroes.listPlayerData.resize(1);
  EXPECT_NE(heroes.GetPlayerElement(CharacterType::CameraGunner), nullptr);
  EXPECT_EQ(heroes.GetPlayerElement(CharacterType::TVMan), nullptr);
  PlayerDataUpgrade heroUpgrades;
  EXPECT_EQ(heroUpgrades.GetPlayerElementData(CharacterType::CameraGunner), nullptr);

  EnemyData enemies;
  enemies.listEnemyData.resize(1);
  enemies.listEnemyData[0].enemyID = CreepID::Green;
  enemies.listEnemyData[0].inforDrop.valueDropCoin = 50;
  ASSERT_NE(enemies.GetInforDrop(CreepID::Green), nullptr);
  EXPECT_EQ(enemies.GetInforDrop(CreepID::Green)->valueDropCoin, 50);
  EXPECT_EQ(enemies.GetDataEnemy(CreepID::Bomb), nullptr);
  // With no record for the enemy, the drop lookup also gives null, so callers must check it before
  // reading a drop.
  EXPECT_EQ(enemies.GetInforDrop(CreepID::Bomb), nullptr);

  DataShop shop;
  shop.listPacks.resize(2);
  // The ids 6 and 9 sit at indexes 0 and 1, so a lookup that took the id for an index would miss.
  shop.listPacks[0].iapEnum = 6;
  shop.listPacks[1].iapEnum = 9;
  shop.listPacks[1].gemPrice = 200;
  ASSERT_NE(shop.GetElementIapById(9), nullptr);
  EXPECT_EQ(shop.GetElementIapById(9)->gemPrice, 200);
  EXPECT_EQ(shop.GetElementIapById(7), nullptr);
}

TEST(LookupTest, ExpToNextIndexesByLevelAndKeepsTheLastEntryPastTheEnd) {
  ExpMainData exp;
  EXPECT_EQ(exp.ExpToNext(0), 0);
  // Each entry is the minimum experience followed by the amount to the next level. Level 5 lies
  // past the two entries and keeps the last amount, 20; the empty table above gives 0.
  exp.listExpMain = {{0, 10}, {10, 20}};
  EXPECT_EQ(exp.ExpToNext(0), 10);
  EXPECT_EQ(exp.ExpToNext(1), 20);
  EXPECT_EQ(exp.ExpToNext(5), 20);
  EXPECT_EQ(exp.GetExpMain(1).minExpLevel, 10);
}

TEST(EnumTest, EffectEnumHasItsSeventyOneNamesInOrder) {
  ASSERT_EQ(EnumCount<EffectEnum>(), 71u);
  const std::pair<int32_t, const char*> spots[] = {
      {0, "BulletGun1"},     {2, "JumboJosh"},         {7, "BulletAK47"},
      {11, "SpiderTrain"},   {24, "DeathBoxDrop"},     {27, "BossWarning"},
      {31, "DropCoinSmall"}, {40, "DmgPopup"},         {41, "SpiderTrainExplosionDead"},
      {50, "Vevedor"},       {59, "GatlingGunBullet"}, {60, "ToiletManCreep"},
      {62, "DropGem"},       {68, "LaserEffect"},      {70, "BigJoeEffect"}};
  for (const auto& [value, name] : spots) {
    EXPECT_EQ(EnumName(static_cast<EffectEnum>(value)), name) << value;
    EXPECT_EQ(EnumFromName<EffectEnum>(name), static_cast<EffectEnum>(value)) << name;
  }
  // A repeated name would make the way back from name to value ambiguous, so all 71 must differ.
  std::set<std::string_view> unique(EnumTraits<EffectEnum>::names.begin(),
                                    EnumTraits<EffectEnum>::names.end());
  EXPECT_EQ(unique.size(), 71u);
  EXPECT_EQ(EnumName(static_cast<EffectEnum>(71)), "");
  // Orange is a creep but not an effect, and the next check shows that names are matched with
  // their case.
  EXPECT_FALSE(EnumFromName<EffectEnum>("Orange"));
  EXPECT_FALSE(EnumFromName<EffectEnum>("dmgpopup"));
}

// Creep and pool are paired by name, not by number: Vevedor is 13 as a creep but 50 as an effect,
// so casting one enum to the other would pick the wrong pool.
TEST(EnumTest, EveryCreepButOrangeHasThePoolOfItsName) {
  for (std::size_t i = 0; i < EnumCount<CreepID>(); ++i) {
    const auto id = static_cast<CreepID>(i);
    const auto pool = PoolOf(id);
    if (id == CreepID::Orange) {
      EXPECT_FALSE(pool);
      continue;
    }
    // Stops the test before an empty result is dereferenced on the next line.
    ASSERT_TRUE(pool) << EnumName(id);
    EXPECT_EQ(EnumName(*pool), EnumName(id));
  }
  EXPECT_FALSE(PoolOf(static_cast<CreepID>(16)));
}

TEST(EnumTest, SharedEnumerationsHaveTheirListedValues) {
  EXPECT_EQ(EnumName(GunType::FlameGun), "FlameGun");
  // Value 10 with a count of 11 makes FlameGun the last gun, so adding one after it changes the
  // count but no stored number.
  EXPECT_EQ(ToInt(GunType::FlameGun), 10);
  EXPECT_EQ(EnumCount<GunType>(), 11u);
  EXPECT_EQ(EnumName(CharacterType::TVMan), "TVMan");
  EXPECT_EQ(EnumCount<CharacterType>(), 10u);
  EXPECT_EQ(EnumName(CreepID::ToiletManCreep), "ToiletManCreep");
  EXPECT_EQ(ToInt(CreepID::Vevedor), 13);
  EXPECT_EQ(EnumName(SpecialSkin::IncreaseGatlingunDmg), "IncreaseGatlingunDmg");
  EXPECT_EQ(EnumName(AbilityName::MultilShot), "MultilShot");
  EXPECT_EQ(ToInt(ObstacleType::BarrelExplosion), 5);
  EXPECT_EQ(EnumFromName<FightMode>("Protect"), FightMode::Protect);
  EXPECT_EQ(EnumName(RewardType::Weapon), "Weapon");
}

}  // namespace
}  // namespace game
