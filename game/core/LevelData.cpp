/*
 * Loads level definitions from two sources and lets a valid stored one win over the shipped one.
 * Both loaders parse into a local object, run it through Checked and move it into the caller's
 * object only on success, so a failed load leaves that object untouched.
 */
#include "game/core/LevelData.h"

#include <vector>

#include "engine/io/JsonMapper.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"
#include "game/core/DataValidator.h"
#include "game/core/StaticValue.h"

namespace game {

namespace {

// Only the first fault is passed on, and a null error pointer is accepted.
bool Checked(const LevelData& level, const std::string& where, std::string* error) {
  std::vector<std::string> faults;
  DataValidator::CheckLevelData(level, where, faults);
  if (faults.empty()) return true;
  if (error) *error = faults.front();
  return false;
}

}  // namespace

// With one boss entry in chapter 0, none in chapter 1 and two in chapter 2, the result is {0, 2,
// 2}.
std::vector<int32_t> LevelData::GetPointBoss() const {
  std::vector<int32_t> chapters;
  for (std::size_t i = 0; i < listSpawnChapterInfor.size(); ++i) {
    for (const SpawnEnemyInfor& entry : listSpawnChapterInfor[i].listWaveInfor) {
      if (IsBossKind(entry.creepID)) chapters.push_back(static_cast<int32_t>(i));
    }
  }
  return chapters;
}

std::string LevelData::ResourcePath(int32_t index) {
  return "LevelsData/Level" + std::to_string(index);
}

bool LevelData::LoadShipped(int32_t index, LevelData& out, std::string* error) {
  const std::string path = ResourcePath(index);
  LevelData level;
  if (!engine::io::Resources::Load(path, level, error)) return false;
  if (!Checked(level, path + ".json", error)) return false;
  out = std::move(level);
  return true;
}

bool LevelData::LoadStored(int32_t index, LevelData& out, std::string* error) {
  const std::string key = StaticValue::LevelDataKey(index);
  if (!engine::io::Preferences::HasKey(key)) {
    if (error) *error = key + ": not stored";
    return false;
  }
  const std::string text = engine::io::Preferences::GetString(key);
  LevelData level;
  if (!engine::io::FromJsonString(text, level, error, key)) return false;
  if (!Checked(level, key, error)) return false;
  out = std::move(level);
  return true;
}

bool LevelData::Load(int32_t index, LevelData& out, std::string* error) {
  std::string why;
  // Testing the key first keeps a level that was simply never stored from logging a warning. The
  // stored copy's failure goes into why, so error is left to the shipped load.
  if (engine::io::Preferences::HasKey(StaticValue::LevelDataKey(index))) {
    if (LoadStored(index, out, &why)) return true;
    // A bad download must not stop the level: the shipped definition stands in for it.
    engine::runtime::Log::Warning("stored level ignored, using the shipped one: ", why);
  }
  return LoadShipped(index, out, error);
}

}  // namespace game
