#pragma once
// One level's definition: shipped as LevelsData/Level<n>, or downloaded and stored under
// "LevelData"<n>. Chapters are played in order; each starts at its checkpoint.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/FightMode.h"
#include "game/core/SpawnLevelInfor.h"

namespace game {

class LevelData {
 public:
  static constexpr int32_t kLevelCount = 20;      // indices 0..19, five to a world
  static constexpr int32_t kMaxBossChapters = 2;  // the progress bar has two boss markers

  float rightBoundariesCamera = 0;  // world x of the camera's right boundary; the map length
  FightMode fightMode = FightMode::Normal;
  float timeDefense = 0;   // seconds a defense level lasts
  float valueTakeDmg = 0;  // defense levels: factor on the damage the wall takes
  std::vector<SpawnLevelInfor> listSpawnChapterInfor;

  // One chapter index per boss entry, in chapter and entry order (a chapter with two boss
  // entries is listed twice).
  std::vector<int32_t> GetPointBoss() const;

  // "LevelsData/Level<index>".
  static std::string ResourcePath(int32_t index);

  // The shipped definition of a level, checked. False (with a one-line reason) when it is missing
  // or invalid.
  static bool LoadShipped(int32_t index, LevelData& out, std::string* error);
  // The downloaded definition stored under "LevelData"<index>, checked. False when absent, not a
  // definition, or out of range.
  static bool LoadStored(int32_t index, LevelData& out, std::string* error);
  // What level loading plays: the stored definition when it is valid, else the shipped one.
  // False only when neither is usable.
  static bool Load(int32_t index, LevelData& out, std::string* error);

  template <class V>
  void Visit(V& v) {
    v("rightBoundariesCamera", rightBoundariesCamera);
    v("fightMode", fightMode);
    v("timeDefense", timeDefense);
    v("valueTakeDmg", valueTakeDmg);
    v("listSpawnChapterInfor", listSpawnChapterInfor);
  }
};

}  // namespace game
