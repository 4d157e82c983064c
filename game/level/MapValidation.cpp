#include "game/level/MapValidation.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/GameManager.h"
#include "game/level/LevelMapData.h"

namespace game {

using nlohmann::json;

namespace {

int ChildCount(const json& node) {
  auto it = node.find("children");
  return it != node.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

bool HasComponent(const json& node, std::string_view type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return false;
  for (const json& c : *it) {
    if (c.is_object() && c.value("type", "") == type) return true;
  }
  return false;
}

// Every "prefab" address in the tree, depth first.
void CollectPrefabs(const json& node, int depth, std::vector<std::string>& out) {
  if (!node.is_object() || depth > engine::io::Prefab::kMaxDepth) return;
  if (auto it = node.find("prefab"); it != node.end() && it->is_string())
    out.push_back(it->get<std::string>());
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) CollectPrefabs(child, depth + 1, out);
  }
}

}  // namespace

bool ReadMapLayout(const json& prefab, MapLayout& out, std::string* error) {
  if (!prefab.is_object()) {
    *error = "not a prefab object";
    return false;
  }
  if (!HasComponent(prefab, "LevelMapData")) {
    *error = "the root has no LevelMapData";
    return false;
  }
  const json* children = prefab.contains("children") ? &prefab["children"] : nullptr;
  int needed = LevelMapData::kCheckPointsChild + 1;
  if (!children || !children->is_array() || static_cast<int>(children->size()) < needed) {
    *error =
        "needs at least " + std::to_string(needed) + " children (1 gates, 2 spawn points, 3 checkpoints)";
    return false;
  }
  out.gates = ChildCount((*children)[LevelMapData::kGatesChild]);
  out.spawnPoints = ChildCount((*children)[LevelMapData::kSpawnPointsChild]);
  out.checkPoints = ChildCount((*children)[LevelMapData::kCheckPointsChild]);
  return true;
}

void CheckLevelMap(const json& prefab, const LevelData& level, std::string_view where,
                   DataValidator::Faults& faults) {
  std::string prefix = std::string(where) + ": ";
  MapLayout layout;
  std::string error;
  if (!ReadMapLayout(prefab, layout, &error)) {
    faults.push_back(prefix + error);
    return;
  }
  std::string misfit = GameManager::MapFitsLevel(layout.spawnPoints, layout.checkPoints, level);
  if (!misfit.empty()) faults.push_back(prefix + misfit);
  std::vector<std::string> prefabs;
  CollectPrefabs(prefab, 0, prefabs);
  std::vector<std::string> reported;
  for (const std::string& address : prefabs) {
    if (std::find(reported.begin(), reported.end(), address) != reported.end()) continue;
    std::string why;
    if (!engine::io::Resources::IsValidPath(address) ||
        !engine::io::Resources::LoadAssetJsonShared("prefabs/" + address, &why)) {
      faults.push_back(prefix + "names a prefab that cannot be loaded: " + address);
      reported.push_back(address);
    }
  }
}

void RegisterMapValidation() {
  DataValidator::AddCheck("level maps", [](DataValidator::Faults& faults) {
    namespace fs = std::filesystem;
    for (int32_t i = 0; i < LevelData::kLevelCount; ++i) {
      std::string address = "Level" + std::to_string(i);
      // Maps ship level by level; a level whose map is not made yet is refused at run time.
      if (!fs::exists(engine::io::Resources::AssetsDir() / "prefabs" / (address + ".json"))) continue;
      std::string where = "prefabs/" + address + ".json";
      std::string error;
      auto doc = engine::io::Resources::LoadAssetJsonShared("prefabs/" + address, &error);
      if (!doc) {
        faults.push_back(error);
        continue;
      }
      LevelData level;
      if (!LevelData::LoadShipped(i, level, &error)) continue;  // the table checks report it
      CheckLevelMap(*doc, level, where, faults);
    }
  });
}

// validate-data runs without the game's start-up, so the check also registers itself; this file
// is always linked because the start-up names RegisterMapValidation.
namespace {
const bool kRegistered = (RegisterMapValidation(), true);
}

}  // namespace game
