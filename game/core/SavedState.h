#pragma once
// The saved player state: the wallet, the per-gun and per-character upgrade tables and the shop
// catalogue, loaded once when the global manager wakes and saved after every change. Each save
// writes the record as JSON under its key (StaticValue) and flushes the preferences at once.
//
// Upgrade tables merge with the shipped ones by position: a newer build may only append guns or
// characters, and a stored list that is shorter gains the shipped elements after its end.
//
// A record that should exist but is missing, does not parse, or holds values that cannot be
// (negative or non-finite money, an unknown gun or character, levels out of range) is replaced by
// its first-start value and stored again; its old text is kept under "<key>.corrupt" so nothing
// is lost, and one warning is logged.

#include <string>
#include <string_view>

#include "game/core/DataShop.h"
#include "game/core/GunDataUpgrade.h"
#include "game/core/PlayerDataUpgrade.h"
#include "game/core/UserEmpty.h"

namespace game {

class SavedState {
 public:
  // What the boot provides on the first start: the starting wallet and shop catalogue.
  static constexpr const char* kStartUserEmptyPath = "PlayerData/UserEmpty";
  static constexpr const char* kStartDataShopPath = "PlayerData/DataShop";

  // The live records; every other part changes these and then calls the matching Save.
  game::UserEmpty UserEmpty;
  DataShop dataShop;
  GunDataUpgrade gunDataUpgrade;
  PlayerDataUpgrade playerDataUpgrade;

  // First-start values, also the fallback for a record that is lost later. Filled from the
  // resources by LoadStartValues, or set directly (tests, tools).
  game::UserEmpty startUserEmpty;
  DataShop startDataShop;

  // Reads the first-start values from the resources. False (one line in error) when one is
  // missing or invalid; the defaults are kept for it.
  bool LoadStartValues(std::string* error);

  // The global manager's wake (call LoadStartValues first, or set the start values). With
  // "FirstOpenGame" stored, loads the four records in order; otherwise (first start after
  // install) clears the store, sets "Music", "Sound" and "Vibrate" to 1, loads the upgrade tables
  // from the shipped ones (storing the character table), stores the start wallet and shop
  // catalogue, and finally "FirstOpenGame" = 1.
  void LoadOrCreate();
  static bool IsFirstStart();

  void LoadUserEmpty();
  void SaveUserEmpty();
  // The stored gun table merged with the shipped one; absent, the shipped table is taken and
  // nothing is stored until the first gun save.
  void LoadGunData();
  void SaveGunData();
  // The same merge for characters; the result is stored unless the two lists had equal length.
  void LoadPlayerData();
  void SavePlayerData();
  void LoadShopData();
  void SaveShopData();

  // The shipped templates (PlayerData/GunDataUpgrade, PlayerData/PlayerDataUpgrade); empty with
  // one logged error when a template cannot be read.
  static GunDataUpgrade LoadShippedGunUpgrades();
  static PlayerDataUpgrade LoadShippedPlayerUpgrades();

  // Where the unreadable text of `key` is kept: "<key>.corrupt", or "<key>.corrupt.2" ... when
  // earlier backups hold other text.
  static std::string BackupKey(std::string_view key, std::string_view text);

 private:
  // Keeps the unreadable text of `key` (if any) under a backup key and logs why it was replaced.
  static void SetAside(std::string_view key, std::string_view why);
};

}  // namespace game
