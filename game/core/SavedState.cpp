/*
 * Moves the player's records between memory and the preferences. A stored record is parsed and
 * checked by ReadStored; one that fails goes through SetAside before its fallback is stored over
 * it. The wallet and shop fall back to the start values, so these must be in place before
 * LoadOrCreate runs, while the upgrade tables fall back to the shipped resources and also grow
 * from them through MergeByPosition. The stored first-start flag decides whether LoadOrCreate
 * reads the records or builds them.
 */
#include "game/core/SavedState.h"

#include <utility>
#include <vector>

#include "engine/io/JsonMapper.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"
#include "game/core/DataValidator.h"
#include "game/core/StaticValue.h"

namespace game {

namespace {

using engine::io::Preferences;
using engine::runtime::Log;

// Counts the plain backup key too, so the numbered ones run from ".corrupt.2" to ".corrupt.9".
constexpr int kMaxBackups = 9;

// Reads the record stored under `key` and checks it. False with the reason in `why` when the
// key is absent, the text is not such a record, or its values are impossible.
template <class T, class CheckFn>
bool ReadStored(const char* key, T& out, std::string& why, CheckFn check) {
  if (!Preferences::HasKey(key)) {
    why = "missing";
    return false;
  }
  // Parsed into a temporary, so a record that fails halfway or breaks a check leaves the caller's
  // live one unchanged.
  T record{};
  if (!engine::io::FromJsonString(Preferences::GetString(key), record, &why, key)) return false;
  std::vector<std::string> faults;
  check(record, faults);
  if (!faults.empty()) {
    // Only the first fault is reported, which keeps the later warning to one line.
    why = faults.front();
    return false;
  }
  out = std::move(record);
  return true;
}

template <class T>
void Store(const char* key, const T& record) {
  Preferences::SetString(key, engine::io::ToJsonString(record));
  Preferences::Save();
}

// Appends the shipped elements past the stored list's end. True when the lists differed in
// length, which is when the merged table is stored again.
template <class Element>
bool MergeByPosition(std::vector<Element>& stored, const std::vector<Element>& shipped) {
  // With 3 stored and 5 shipped elements, shipped[3] and shipped[4] are appended and the first
  // three keep the player's progress. A stored list longer than the shipped one is not cut, yet
  // still returns true. Equal lengths change nothing, even where the shipped values differ.
  if (stored.size() == shipped.size()) return false;
  if (stored.size() < shipped.size())
    stored.insert(stored.end(), shipped.begin() + static_cast<std::ptrdiff_t>(stored.size()), shipped.end());
  return true;
}

}  // namespace

bool SavedState::LoadStartValues(std::string* error) {
  bool ok = true;
  // Keeps the first failure's text only, but loading goes on, so a bad wallet does not stop the
  // shop from being read.
  auto fail = [&](std::string line) {
    if (ok && error) *error = std::move(line);
    ok = false;
  };
  std::string why;
  game::UserEmpty wallet;
  if (!engine::io::Resources::Load(kStartUserEmptyPath, wallet, &why)) {
    fail(why);
  } else {
    std::vector<std::string> faults;
    DataValidator::CheckUserEmpty(wallet, std::string(kStartUserEmptyPath) + ".json", faults);
    if (faults.empty()) {
      startUserEmpty = wallet;
    } else {
      fail(faults.front());
    }
  }
  DataShop shop;
  if (!engine::io::Resources::Load(kStartDataShopPath, shop, &why)) {
    fail(why);
  } else {
    std::vector<std::string> faults;
    DataValidator::CheckDataShop(shop, std::string(kStartDataShopPath) + ".json", faults);
    if (faults.empty()) {
      startDataShop = std::move(shop);
    } else {
      fail(faults.front());
    }
  }
  return ok;
}

bool SavedState::IsFirstStart() {
  // The key's presence decides; its value is not looked at.
  return !Preferences::HasKey(StaticValue::FirstOpenGame);
}

void SavedState::LoadOrCreate() {
  if (!IsFirstStart()) {
    LoadUserEmpty();
    LoadGunData();
    LoadPlayerData();
    LoadShopData();
    return;
  }
  // Removes whatever an interrupted first start left behind. The two upgrade loads below rely on
  // it: with their keys absent, they take the shipped tables instead of merging.
  Preferences::DeleteAll();
  Preferences::Save();
  for (const char* key : {StaticValue::Music, StaticValue::Sound, StaticValue::Vibrate}) {
    Preferences::SetInt(key, 1);
    Preferences::Save();
  }
  LoadGunData();
  LoadPlayerData();
  UserEmpty = startUserEmpty;
  SaveUserEmpty();
  dataShop = startDataShop;
  SaveShopData();
  // Last, so that a start interrupted before this point runs the first start again.
  Preferences::SetInt(StaticValue::FirstOpenGame, 1);
  Preferences::Save();
}

void SavedState::LoadUserEmpty() {
  std::string why;
  if (ReadStored(StaticValue::UserEmpty, UserEmpty, why, [](const game::UserEmpty& w, auto& faults) {
        DataValidator::CheckUserEmpty(w, StaticValue::UserEmpty, faults);
      })) {
    return;
  }
  // Must come before the save, which overwrites the old text that SetAside reads.
  SetAside(StaticValue::UserEmpty, why);
  UserEmpty = startUserEmpty;
  SaveUserEmpty();
}

void SavedState::SaveUserEmpty() {
  Store(StaticValue::UserEmpty, UserEmpty);
}

void SavedState::LoadGunData() {
  GunDataUpgrade shipped = LoadShippedGunUpgrades();
  // Absence is normal here, since the first start does not store the gun table, so no warning is
  // logged.
  if (!Preferences::HasKey(StaticValue::GunData)) {
    gunDataUpgrade = std::move(shipped);
    return;
  }
  std::string why;
  if (!ReadStored(StaticValue::GunData, gunDataUpgrade, why, [](const GunDataUpgrade& t, auto& faults) {
        DataValidator::CheckGunDataUpgrade(t, false, StaticValue::GunData, faults);
      })) {
    SetAside(StaticValue::GunData, why);
    gunDataUpgrade = std::move(shipped);
    SaveGunData();
    return;
  }
  // Stored elements win over shipped ones at the same position; a write happens only when the
  // lengths differed.
  if (MergeByPosition(gunDataUpgrade.listGunUpgrade, shipped.listGunUpgrade)) SaveGunData();
}

void SavedState::SaveGunData() {
  Store(StaticValue::GunData, gunDataUpgrade);
}

void SavedState::LoadPlayerData() {
  PlayerDataUpgrade shipped = LoadShippedPlayerUpgrades();
  if (!Preferences::HasKey(StaticValue::PlayerData)) {
    // First start: the shipped table, stored at once.
    playerDataUpgrade = std::move(shipped);
    SavePlayerData();
    return;
  }
  std::string why;
  if (!ReadStored(StaticValue::PlayerData, playerDataUpgrade, why,
                  [](const PlayerDataUpgrade& t, auto& faults) {
                    DataValidator::CheckPlayerDataUpgrade(t, false, StaticValue::PlayerData, faults);
                  })) {
    SetAside(StaticValue::PlayerData, why);
    playerDataUpgrade = std::move(shipped);
    SavePlayerData();
    return;
  }
  if (MergeByPosition(playerDataUpgrade.listPlayerUpgrade, shipped.listPlayerUpgrade)) SavePlayerData();
}

void SavedState::SavePlayerData() {
  Store(StaticValue::PlayerData, playerDataUpgrade);
}

void SavedState::LoadShopData() {
  std::string why;
  if (ReadStored(StaticValue::ShopData, dataShop, why, [](const DataShop& s, auto& faults) {
        DataValidator::CheckDataShop(s, StaticValue::ShopData, faults);
      })) {
    return;
  }
  SetAside(StaticValue::ShopData, why);
  dataShop = startDataShop;
  SaveShopData();
}

void SavedState::SaveShopData() {
  Store(StaticValue::ShopData, dataShop);
}

GunDataUpgrade SavedState::LoadShippedGunUpgrades() {
  GunDataUpgrade table;
  std::string error;
  if (!engine::io::Resources::Load(GunDataUpgrade::kResourcePath, table, &error)) {
    Log::Error("shipped gun upgrades unreadable: ", error);
    // Merging with an empty table adds nothing, so a stored list keeps its elements.
    return {};
  }
  return table;
}

PlayerDataUpgrade SavedState::LoadShippedPlayerUpgrades() {
  PlayerDataUpgrade table;
  std::string error;
  if (!engine::io::Resources::Load(PlayerDataUpgrade::kResourcePath, table, &error)) {
    Log::Error("shipped character upgrades unreadable: ", error);
    return {};
  }
  return table;
}

// For the key "UserEmpty" the candidates are "UserEmpty.corrupt", then "UserEmpty.corrupt.2" up to
// "UserEmpty.corrupt.9". Matching text reuses its slot, so setting the same text aside again takes
// no further one.
std::string SavedState::BackupKey(std::string_view key, std::string_view text) {
  const std::string base = std::string(key) + StaticValue::CorruptSuffix;
  std::string candidate = base;
  for (int n = 1; n <= kMaxBackups; ++n) {
    candidate = n == 1 ? base : base + "." + std::to_string(n);
    // A free slot, or one that already keeps this very text.
    if (!Preferences::HasKey(candidate) || Preferences::GetString(candidate) == text) return candidate;
  }
  return candidate;  // every slot taken: the newest text replaces the last one
}

void SavedState::SetAside(std::string_view key, std::string_view why) {
  const std::string text = Preferences::GetString(key);
  // Without old text there is nothing to keep, so no backup slot is used up.
  if (text.empty()) {
    Log::Warning(key, " replaced by its first-start value: ", why);
    return;
  }
  const std::string backup = BackupKey(key, text);
  Preferences::SetString(backup, text);
  // Flushed before the caller stores the replacement, so an interruption between the two still
  // leaves the old text under a key.
  Preferences::Save();
  Log::Warning(key, " replaced by its first-start value (old text kept as ", backup, "): ", why);
}

}  // namespace game
