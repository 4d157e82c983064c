#pragma once
// Keys of the stored preferences. The first four name the JSON records; the rest are the flags
// and counters every part of the game reads and writes by these literal names.

#include <cstdint>
#include <string>

namespace game {

class StaticValue {
 public:
  static constexpr const char* UserEmpty = "UserEmpty";
  static constexpr const char* GunData = "GunDataUpgrade";
  static constexpr const char* PlayerData = "PlayerDataUpgrade";
  static constexpr const char* ShopData = "ShopData";

  static constexpr const char* FirstOpenGame = "FirstOpenGame";
  static constexpr const char* Music = "Music";
  static constexpr const char* Sound = "Sound";
  static constexpr const char* Vibrate = "Vibrate";
  static constexpr const char* CutScene = "CutScene";
  static constexpr const char* IndexMap = "IndexMap";
  static constexpr const char* IndexMapDefense = "IndexMapDefense";
  static constexpr const char* TutorialUpgrade = "TutorialUpgrade";
  static constexpr const char* Rocket = "Rocket";
  static constexpr const char* DeadBox = "DeadBox";
  static constexpr const char* VersionData = "VersionData";
  static constexpr const char* LevelDataPrefix = "LevelData";

  // Where an unreadable record's text is kept when it is replaced: "<key>.corrupt".
  static constexpr const char* CorruptSuffix = ".corrupt";

  // "LevelData" followed by the level index in decimal.
  static std::string LevelDataKey(int32_t levelIndex);
};

}  // namespace game
