/*
 * Checks how the saved records behave from one start of the game to the next. A test prepares the
 * stored keys, runs a SavedState's load methods, and compares the result in memory with the
 * shipped values and with the text left in Preferences. Where it matters that a write was flushed,
 * Reopen comes between the load and the reading of the keys. The first-start marker selects the
 * path, so tests of a later start either run a whole first start before or set the marker alone
 * through MarkStarted. The last test applies the same idea to a downloaded level, which gives way
 * to the shipped one when unusable.
 */
#include "game/core/SavedState.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/JsonMapper.h"
#include "engine/io/Preferences.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/LevelData.h"
#include "game/core/StaticValue.h"

namespace game {
namespace {

using engine::io::Preferences;
using engine::io::ToJsonString;

class SavedStateTest : public test::CoreTest {
 protected:
  // A state whose first-start values come from the shipped resources.
  static SavedState Fresh() {
    SavedState state;
    std::string error;
    // ASSERT_TRUE cannot be used here because it needs a function returning void; a failed load is
    // therefore recorded and the test goes on with the state as it is.
    EXPECT_TRUE(state.LoadStartValues(&error)) << error;
    return state;
  }

  // Gives element i the gun type i, since the loader rejects a table whose types do not match
  // their positions (see GunsOutOfOrder). The level is the same throughout, so tests can tell by
  // it which table an element came from.
  static GunDataUpgrade Guns(std::size_t count, int32_t level) {
    GunDataUpgrade table;
    for (std::size_t i = 0; i < count; ++i) {
      GunUpgradeElement gun;
      gun.gunType = static_cast<GunType>(i);
      gun.unlockType = UnlockType::Lock;
      gun.gunLevel = level;
      gun.numberRequireUnlock = 3;
      // A price that differs by position, for example 1004 for element 4, makes a whole-table
      // comparison fail if elements are mixed up.
      gun.numberCoinUnlock = 1000 + static_cast<int32_t>(i);
      table.listGunUpgrade.push_back(gun);
    }
    return table;
  }

  // The same scheme as Guns: the type equals the position, the level marks the origin, and
  // levelCanUnlock varies from element to element.
  static PlayerDataUpgrade Heroes(std::size_t count, int32_t level) {
    PlayerDataUpgrade table;
    for (std::size_t i = 0; i < count; ++i) {
      PlayerUpgradeElement hero;
      hero.characterType = static_cast<CharacterType>(i);
      hero.characterLevel = level;
      hero.levelCanUnlock = static_cast<int32_t>(i);
      table.listPlayerUpgrade.push_back(hero);
    }
    return table;
  }

  // Sets the marker without creating any record, so a test sees a later start holding just the
  // records it stores itself.
  static void MarkStarted() {
    Preferences::SetInt(StaticValue::FirstOpenGame, 1);
    Preferences::Save();
  }
};

TEST_F(SavedStateTest, FirstStartStoresTheSwitchesRecordsAndMarkerAndNothingElse) {
  // The exact key list checked below does not contain this key, so the first start has to wipe
  // what was there before it writes.
  Preferences::SetString("LeftOver", "from an earlier install");
  Preferences::Save();
  SavedState state = Fresh();
  // Reading the start values must not set the marker; LoadOrCreate does that, as the last line of
  // this test confirms.
  ASSERT_TRUE(SavedState::IsFirstStart());

  state.LoadOrCreate();
  Reopen();  // everything must have been flushed

  // The comparison is exact in both content and order, so any additional key stored by a first
  // start fails here. The gun table is left out on purpose: it is loaded into memory but not
  // stored yet.
  EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"FirstOpenGame", "Music", "PlayerDataUpgrade",
                                                           "ShopData", "Sound", "UserEmpty", "Vibrate"}));
  for (const char* key :
       {StaticValue::FirstOpenGame, StaticValue::Music, StaticValue::Sound, StaticValue::Vibrate}) {
    // The default of -1 tells a missing switch apart from one stored as 0.
    EXPECT_EQ(Preferences::GetInt(key, -1), 1) << key;
  }
  // IndexMap is not among the keys listed above, so this 0 is the default for an absent key and
  // not a stored value.
  EXPECT_EQ(Preferences::GetInt(StaticValue::IndexMap), 0);
  EXPECT_FALSE(Preferences::HasKey(StaticValue::CutScene));
  EXPECT_FALSE(Preferences::HasKey(StaticValue::Rocket));
  EXPECT_FALSE(Preferences::HasKey(StaticValue::GunData));

  EXPECT_EQ(Parse<UserEmpty>(Preferences::GetString(StaticValue::UserEmpty)), state.startUserEmpty);
  EXPECT_EQ(Parse<DataShop>(Preferences::GetString(StaticValue::ShopData)), state.startDataShop);
  const auto shippedHeroes = Shipped<PlayerDataUpgrade>(PlayerDataUpgrade::kResourcePath);
  EXPECT_EQ(Parse<PlayerDataUpgrade>(Preferences::GetString(StaticValue::PlayerData)), shippedHeroes);

  EXPECT_EQ(state.UserEmpty, state.startUserEmpty);
  EXPECT_EQ(state.dataShop, state.startDataShop);
  EXPECT_EQ(state.playerDataUpgrade, shippedHeroes);
  EXPECT_EQ(state.gunDataUpgrade, Shipped<GunDataUpgrade>(GunDataUpgrade::kResourcePath));
  EXPECT_FALSE(SavedState::IsFirstStart());
}

TEST_F(SavedStateTest, LaterStartLoadsWhatWasSavedAndLeavesTheSwitches) {
  {
    SavedState first = Fresh();
    first.LoadOrCreate();
    first.UserEmpty.totalCoin = 1234.5f;
    first.UserEmpty.gunTypeEquipped = GunType::AWP;
    first.SaveUserEmpty();
    first.gunDataUpgrade.listGunUpgrade[4].unlockType = UnlockType::None;
    first.gunDataUpgrade.listGunUpgrade[4].gunLevel = 7;
    first.SaveGunData();
    first.dataShop.listPacks[0].strSale = "changed";
    first.SaveShopData();
    // The first start stored 1 here. If a later start wrote the switches again, the player's
    // choice would be lost and the check below would read 1.
    Preferences::SetInt(StaticValue::Music, 0);
    Preferences::Save();
  }
  Reopen();

  SavedState later = Fresh();
  later.LoadOrCreate();
  EXPECT_FLOAT_EQ(later.UserEmpty.totalCoin, 1234.5f);
  EXPECT_EQ(later.UserEmpty.gunTypeEquipped, GunType::AWP);
  EXPECT_EQ(later.gunDataUpgrade.listGunUpgrade[4].gunLevel, 7);
  EXPECT_EQ(later.gunDataUpgrade.listGunUpgrade[4].unlockType, UnlockType::None);
  EXPECT_EQ(later.dataShop.listPacks[0].strSale, "changed");
  EXPECT_EQ(Preferences::GetInt(StaticValue::Music, -1), 0);
  EXPECT_TRUE(test::LoggedLines().empty());
}

// The three numbers are element counts: what the save holds, what the game ships, and what the
// merged table must have. storedAgain tells whether loading must write the table back.
struct MergeCase {
  const char* name;
  std::size_t stored;
  std::size_t shipped;
  std::size_t expected;
  bool storedAgain;
};

// Mixes in WithParamInterface instead of TestWithParam, because the fixture already derives from
// testing::Test and a second copy of that base would be ambiguous.
class SavedStateMergeTest : public SavedStateTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(SavedStateMergeTest, GunTableMergesByPosition) {
  const MergeCase& c = GetParam();
  // Shipped elements have level 0 and stored ones level 5, so the level alone shows where each
  // merged element came from.
  UseDataFiles({{GunDataUpgrade::kResourcePath, ToJsonString(Guns(c.shipped, 0))}});
  MarkStarted();
  // An unknown member marks the stored text: it survives only if the table is not stored again.
  std::string storedText = ToJsonString(Guns(c.stored, 5));
  // Position 1 is just after the opening brace, so the text becomes
  // {"fromOldBuild":1,"listGunUpgrade":... and stays valid JSON.
  storedText.insert(1, "\"fromOldBuild\":1,");
  Preferences::SetString(StaticValue::GunData, storedText);
  Preferences::Save();

  SavedState state;
  state.LoadGunData();

  const auto& list = state.gunDataUpgrade.listGunUpgrade;
  // With 9 stored and 11 shipped, elements 0 to 8 keep level 5 while 9 and 10 arrive with level 0.
  // With 11 stored and 9 shipped, all 11 keep level 5.
  ASSERT_EQ(list.size(), c.expected);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(ToInt(list[i].gunType), static_cast<int32_t>(i));
    // Stored elements keep the player's progress; appended ones come from the shipped table.
    EXPECT_EQ(list[i].gunLevel, i < c.stored ? 5 : 0) << i;
  }
  Reopen();
  const std::string now = Preferences::GetString(StaticValue::GunData);
  if (c.storedAgain) {
    EXPECT_EQ(Parse<GunDataUpgrade>(now), state.gunDataUpgrade);
    EXPECT_EQ(now.find("fromOldBuild"), std::string::npos);
  } else {
    // Compares the raw text, so even an equal table written back in a different form would fail.
    EXPECT_EQ(now, storedText);
  }
}

TEST_P(SavedStateMergeTest, CharacterTableMergesByPosition) {
  const MergeCase& c = GetParam();
  UseDataFiles({{PlayerDataUpgrade::kResourcePath, ToJsonString(Heroes(c.shipped, 0))}});
  MarkStarted();
  std::string storedText = ToJsonString(Heroes(c.stored, 4));
  storedText.insert(1, "\"fromOldBuild\":1,");
  Preferences::SetString(StaticValue::PlayerData, storedText);
  Preferences::Save();

  SavedState state;
  state.LoadPlayerData();

  const auto& list = state.playerDataUpgrade.listPlayerUpgrade;
  ASSERT_EQ(list.size(), c.expected);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].characterLevel, i < c.stored ? 4 : 0) << i;
  Reopen();
  const std::string now = Preferences::GetString(StaticValue::PlayerData);
  if (c.storedAgain) {
    EXPECT_EQ(Parse<PlayerDataUpgrade>(now), state.playerDataUpgrade);
  } else {
    EXPECT_EQ(now, storedText);
  }
}

// A table is written back whenever the two lengths differ, even in LongerIsKept, where no element
// is added. The case names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lengths, SavedStateMergeTest,
                         testing::Values(MergeCase{"ShorterGainsTheNewEnd", 9, 11, 11, true},
                                         MergeCase{"LongerIsKept", 11, 9, 11, true},
                                         MergeCase{"EqualIsNotStored", 9, 9, 9, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A missing gun table is a normal condition, because the first start does not store one. It is
// therefore neither logged nor written, unlike a missing wallet or shop record.
TEST_F(SavedStateTest, AbsentGunTableTakesTheShippedOneWithoutStoringIt) {
  MarkStarted();
  SavedState state;
  state.LoadGunData();
  EXPECT_EQ(state.gunDataUpgrade, Shipped<GunDataUpgrade>(GunDataUpgrade::kResourcePath));
  EXPECT_FALSE(Preferences::HasKey(StaticValue::GunData));
  EXPECT_TRUE(test::LoggedLines().empty());
}

struct CorruptCase {
  const char* name;
  const char* key;
  const char* text;
};

class SavedStateCorruptTest : public SavedStateTest, public testing::WithParamInterface<CorruptCase> {};

// A record that cannot be read after the first start takes its first-start value, is stored
// again, keeps the old text aside, and logs one warning.
TEST_P(SavedStateCorruptTest, FallsBackToTheFirstStartValueAndKeepsTheText) {
  const CorruptCase& c = GetParam();
  {
    SavedState first = Fresh();
    first.LoadOrCreate();
    // A first start leaves the gun table unstored, so it has to be saved explicitly here.
    first.SaveGunData();  // every record exists before one of them is damaged
  }
  Preferences::SetString(c.key, c.text);
  Preferences::Save();
  // Drops what the preparation logged, so the count at the end covers only the load of the damaged
  // record.
  test::LoggedLines().clear();

  SavedState state = Fresh();
  state.LoadOrCreate();
  Reopen();

  const std::string key = c.key;
  EXPECT_EQ(Preferences::GetString(key + ".corrupt"), c.text);
  const std::string now = Preferences::GetString(key);
  // key is a std::string, so these comparisons go by content and not by pointer. The final else
  // takes any remaining key as the shop record, so a case for a new record needs its own branch.
  if (key == StaticValue::UserEmpty) {
    EXPECT_EQ(state.UserEmpty, state.startUserEmpty);
    EXPECT_EQ(Parse<UserEmpty>(now), state.startUserEmpty);
  } else if (key == StaticValue::GunData) {
    const auto shipped = Shipped<GunDataUpgrade>(GunDataUpgrade::kResourcePath);
    EXPECT_EQ(state.gunDataUpgrade, shipped);
    EXPECT_EQ(Parse<GunDataUpgrade>(now), shipped);
  } else if (key == StaticValue::PlayerData) {
    const auto shipped = Shipped<PlayerDataUpgrade>(PlayerDataUpgrade::kResourcePath);
    EXPECT_EQ(state.playerDataUpgrade, shipped);
    EXPECT_EQ(Parse<PlayerDataUpgrade>(now), shipped);
  } else {
    EXPECT_EQ(state.dataShop, state.startDataShop);
    EXPECT_EQ(Parse<DataShop>(now), state.startDataShop);
  }
  // Exactly one line also shows that the three intact records loaded quietly. The assertion has to
  // stop the test on failure, since the next line indexes the first entry.
  ASSERT_EQ(test::LoggedLines().size(), 1u);
  EXPECT_NE(test::LoggedLines()[0].find(key), std::string::npos) << test::LoggedLines()[0];
}

// The texts fail at different stages: some do not parse, some have the wrong shape, and some hold
// a value the game cannot accept. For example, 1e40 is a valid JSON number but exceeds the largest
// float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Records, SavedStateCorruptTest,
    testing::Values(
        CorruptCase{"WalletNotJson", StaticValue::UserEmpty, "{\"totalCoin\": 5"},
        CorruptCase{"WalletNotAnObject", StaticValue::UserEmpty, "[1,2,3]"},
        CorruptCase{"WalletNegativeCoins", StaticValue::UserEmpty, "{\"totalCoin\":-5,\"totalGem\":0}"},
        CorruptCase{"WalletCoinsBeyondFloat", StaticValue::UserEmpty, "{\"totalCoin\":1e40}"},
        CorruptCase{"WalletCoinsNull", StaticValue::UserEmpty, "{\"totalCoin\":null}"},
        CorruptCase{"WalletUnknownGun", StaticValue::UserEmpty, "{\"totalCoin\":10,\"gunTypeEquipped\":11}"},
        CorruptCase{"WalletUnknownCharacter", StaticValue::UserEmpty, "{\"characterEquipped\":-1}"},
        CorruptCase{"GunsNotJson", StaticValue::GunData, "listGunUpgrade"},
        CorruptCase{"GunsLevelTooHigh", StaticValue::GunData,
                    "{\"listGunUpgrade\":[{\"gunType\":0,\"gunLevel\":21}]}"},
        CorruptCase{"GunsOutOfOrder", StaticValue::GunData, "{\"listGunUpgrade\":[{\"gunType\":1}]}"},
        CorruptCase{"GunsEmptyList", StaticValue::GunData, "{\"listGunUpgrade\":[]}"},
        CorruptCase{"HeroesNotJson", StaticValue::PlayerData, "\x01\x02"},
        CorruptCase{"HeroesNegativeLevel", StaticValue::PlayerData,
                    "{\"listPlayerUpgrade\":[{\"characterType\":0,\"characterLevel\":-1}]}"},
        CorruptCase{"HeroesUnknownUnlock", StaticValue::PlayerData,
                    "{\"listPlayerUpgrade\":[{\"characterType\":0,\"unlockType\":7}]}"},
        CorruptCase{"ShopNotJson", StaticValue::ShopData, "{\"listPacks\": [}"},
        CorruptCase{"ShopUnknownWeapon", StaticValue::ShopData,
                    "{\"listPacks\":[{\"iapEnum\":6,\"gemPrice\":5,\"listValueRewards\":[{\"typeReward\":3,"
                    "\"valueReward\":42}]}]}"},
        CorruptCase{"ShopNoCoinPacks", StaticValue::ShopData, "{\"listPacks\":[]}"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SavedStateTest, MissingRecordAfterFirstStartIsRecreatedWithoutABackup) {
  {
    SavedState first = Fresh();
    first.LoadOrCreate();
  }
  Preferences::DeleteKey(StaticValue::UserEmpty);
  Preferences::DeleteKey(StaticValue::ShopData);
  Preferences::Save();
  test::LoggedLines().clear();

  SavedState state = Fresh();
  state.LoadOrCreate();
  EXPECT_EQ(state.UserEmpty, state.startUserEmpty);
  EXPECT_EQ(state.dataShop, state.startDataShop);
  EXPECT_TRUE(Preferences::HasKey(StaticValue::UserEmpty));
  EXPECT_TRUE(Preferences::HasKey(StaticValue::ShopData));
  // There was no old text to put aside, so no backup key may appear. The two warnings counted next
  // are one for each deleted record.
  EXPECT_FALSE(Preferences::HasKey(std::string(StaticValue::UserEmpty) + ".corrupt"));
  EXPECT_EQ(test::LoggedLines().size(), 2u);
}

TEST_F(SavedStateTest, LaterDamageKeepsEarlierBackups) {
  MarkStarted();
  SavedState state = Fresh();
  // Each load replaces the damaged text with the start value, so the damage is set anew on every
  // pass. The third text equals the first backup and so adds no third one.
  for (const char* text : {"first damage", "second damage", "first damage"}) {
    Preferences::SetString(StaticValue::UserEmpty, text);
    state.LoadUserEmpty();
  }
  EXPECT_EQ(Preferences::GetString("UserEmpty.corrupt"), "first damage");
  EXPECT_EQ(Preferences::GetString("UserEmpty.corrupt.2"), "second damage");
  EXPECT_FALSE(Preferences::HasKey("UserEmpty.corrupt.3"));
}

class StoredLevelTest : public test::CoreTest {};

TEST_F(StoredLevelTest, AValidDownloadIsPlayedAndABadOneFallsBackToTheShippedLevel) {
  LevelData shipped;
  std::string error;
  ASSERT_TRUE(LevelData::LoadShipped(5, shipped, &error)) << error;

  LevelData download = shipped;
  download.listSpawnChapterInfor.resize(1);
  download.listSpawnChapterInfor[0].listWaveInfor = {{CreepID::Bomb, 7}};
  const std::string key = StaticValue::LevelDataKey(5);

  struct Case {
    const char* text;
    bool usesDownload;
  };
  // The cases below keep only pointers into these strings, so the strings must outlive the table
  // and stay unchanged once it is built.
  const std::string good = ToJsonString(download);
  std::string tooMany = good;
  // The count 15 is the length of "numberCreep":7 with its quotes, and 12 below that of
  // "creepID":10. If the JSON spelling changed, find would return npos and replace would throw.
  tooMany.replace(tooMany.find("\"numberCreep\":7"), 15, "\"numberCreep\":100000");
  std::string noPool = good;
  noPool.replace(noPool.find("\"creepID\":10"), 12, "\"creepID\":5");
  const Case cases[] = {{good.c_str(), true},
                        {"not json", false},
                        {"{\"data\":{}}", false},  // parses, but no chapters
                        {tooMany.c_str(), false},
                        {noPool.c_str(), false}};
  for (const Case& c : cases) {
    Preferences::SetString(key, c.text);
    LevelData level;
    // Load succeeds for an unusable download too, because falling back to the shipped level is not
    // an error.
    ASSERT_TRUE(LevelData::Load(5, level, &error)) << error;
    const auto& chapters = level.listSpawnChapterInfor;
    if (c.usesDownload) {
      ASSERT_EQ(chapters.size(), 1u) << c.text;
      EXPECT_EQ(chapters[0].listWaveInfor[0].numberCreep, 7);
    } else {
      EXPECT_EQ(chapters.size(), shipped.listSpawnChapterInfor.size()) << c.text;
    }
  }
}

}  // namespace
}  // namespace game
