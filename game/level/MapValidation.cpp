#include "game/level/MapValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/GameManager.h"
#include "game/level/LevelMapData.h"
#include "game/level/ObstacleBase.h"

namespace game {

using nlohmann::json;

namespace {

// A string member of an object, or "" when it is missing or not a string (maps are outside input).
std::string_view StringMember(const json& node, const char* key) {
  if (!node.is_object()) return {};
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                             : std::string_view();
}

int ChildCount(const json& node) {
  auto it = node.find("children");
  return it != node.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

bool HasComponent(const json& node, std::string_view type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return false;
  for (const json& c : *it) {
    if (StringMember(c, "type") == type) return true;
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

// The prefab a node instances, or nullptr (a bad address is reported by the prefab check).
std::shared_ptr<const json> InstancedPrefab(const json& node) {
  auto it = node.find("prefab");
  if (it == node.end() || !it->is_string()) return nullptr;
  const std::string& address = it->get_ref<const std::string&>();
  if (!engine::io::Resources::IsValidPath(address)) return nullptr;
  return engine::io::Resources::LoadAssetJsonShared("prefabs/" + address, nullptr);
}

// The first component of `type` on a node: its own, then those of the prefab it instances
// (whose root the node overrides), down the chain of instances.
const json* FindComponent(const json& node, std::string_view type, std::shared_ptr<const json>& keep,
                          int depth = 0) {
  if (!node.is_object() || depth > engine::io::Prefab::kMaxDepth) return nullptr;
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      if (StringMember(c, "type") == type) return &c;
    }
  }
  std::shared_ptr<const json> inner = InstancedPrefab(node);
  if (!inner) return nullptr;
  keep = inner;  // the cached document outlives the returned pointer while `keep` holds it
  return FindComponent(*inner, type, keep, depth + 1);
}

bool HasComponentInTree(const json& node, std::string_view type, int depth = 0) {
  if (!node.is_object() || depth > engine::io::Prefab::kMaxDepth) return false;
  std::shared_ptr<const json> keep;
  if (FindComponent(node, type, keep)) return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) {
      if (HasComponentInTree(child, type, depth + 1)) return true;
    }
  }
  return false;
}

bool BoolField(const json* component, const char* field) {
  if (!component) return false;
  auto fields = component->find("fields");
  if (fields == component->end() || !fields->is_object()) return false;
  auto it = fields->find(field);
  return it != fields->end() && it->is_boolean() && it->get<bool>();
}

// A node's position on one axis relative to its parent; a missing or non-finite one counts as 0.
float LocalAxis(const json& node, const char* axis) {
  auto it = node.find("localPosition");
  if (it == node.end() || !it->is_object()) return 0.0f;
  auto x = it->find(axis);
  if (x == it->end() || !x->is_number()) return 0.0f;
  double v = x->get<double>();
  return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

float LocalX(const json& node) {
  return LocalAxis(node, "x");
}

float LocalY(const json& node) {
  return LocalAxis(node, "y");
}

// A number field of a component (a member of a vector field when `member` is given), or
// `fallback` when it is missing or not a finite number.
float NumberField(const json* component, const char* field, const char* member, float fallback) {
  if (!component) return fallback;
  auto fields = component->find("fields");
  if (fields == component->end() || !fields->is_object()) return fallback;
  auto it = fields->find(field);
  if (it == fields->end()) return fallback;
  const json* value = &*it;
  if (member) {
    if (!value->is_object() || !value->contains(member)) return fallback;
    value = &(*value)[member];
  }
  if (!value->is_number()) return fallback;
  double v = value->get<double>();
  return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

const json& Child(const json& node, int i) {
  return node["children"][static_cast<std::size_t>(i)];
}

std::string X(float x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(x));
  return buf;
}

struct PlacedNode {
  const json* node;
  float x;
  float y;
};

// The children of a group with their map position (the group's own offset added).
std::vector<PlacedNode> Placed(const json& group) {
  std::vector<PlacedNode> out;
  const float baseX = LocalX(group);
  const float baseY = LocalY(group);
  if (auto it = group.find("children"); it != group.end() && it->is_array()) {
    for (const json& c : *it) out.push_back({&c, baseX + LocalX(c), baseY + LocalY(c)});
  }
  return out;
}

// The node at an object path from the root ("Gates/ExitGate"), and its map position.
const json* FindByPath(const json& root, std::string_view path, float& x, float& y) {
  const json* node = &root;
  x = 0.0f;
  y = 0.0f;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const json* next = nullptr;
    if (auto it = node->find("children"); it != node->end() && it->is_array()) {
      for (const json& c : *it) {
        if (StringMember(c, "name") == name) {
          next = &c;
          break;
        }
      }
    }
    if (!next) return nullptr;
    node = next;
    x += LocalX(*node);
    y += LocalY(*node);
  }
  return node;
}

const json* FindByPath(const json& root, std::string_view path, float& x) {
  float y = 0;
  return FindByPath(root, path, x, y);
}

// The map x of the first node in the tree (below `node`, itself at `x`) that carries `type`.
bool FindComponentX(const json& node, std::string_view type, float x, float& out, int depth = 0) {
  if (!node.is_object() || depth > engine::io::Prefab::kMaxDepth) return false;
  std::shared_ptr<const json> keep;
  if (FindComponent(node, type, keep)) {
    out = x;
    return true;
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) {
      if (FindComponentX(child, type, x + LocalX(child), out, depth + 1)) return true;
    }
  }
  return false;
}

std::string Street() {
  return X(ObstacleBase::kMinWalkY) + ".." + X(ObstacleBase::kMaxWalkY);
}

bool OnStreet(float y) {
  return y >= ObstacleBase::kMinWalkY - 0.001f && y <= ObstacleBase::kMaxWalkY + 0.001f;
}

// A checkpoint starts its chapter when the hero walks into its trigger, on whatever row of the
// street it walks: the trigger must reach across all of it.
void CheckCheckpointTrigger(const json& node, float y, const std::string& prefix, const std::string& name,
                            DataValidator::Faults& faults) {
  std::shared_ptr<const json> keep;
  const json* body = FindComponent(node, "LevelBody", keep);
  if (!body || !BoolField(body, "isTrigger")) {
    faults.push_back(prefix + name + " has no trigger (LevelBody with isTrigger) for the hero to walk into");
    return;
  }
  const float centre = y + NumberField(body, "offset", "y", 0.0f);
  const bool circle = NumberField(body, "shape", nullptr, 0.0f) == 1.0f;
  const float half =
      circle ? NumberField(body, "radius", nullptr, 0.5f) : 0.5f * NumberField(body, "size", "y", 1.0f);
  const float low = centre - half;
  const float high = centre + half;
  if (low > ObstacleBase::kMinWalkY || high < ObstacleBase::kMaxWalkY)
    faults.push_back(prefix + name + "'s trigger covers rows " + X(low) + ".." + X(high) +
                     ", not the whole street " + Street());
}

struct Gate {
  float x = 0;
  bool closed = false;
};

// Plays the road as the level controller does (CheckPointCollision, then the chapter's clear)
// and reports what would leave the hero or the chapter's enemies shut out.
void WalkTheRoad(const json& prefab, const LevelData& level, const std::string& prefix,
                 DataValidator::Faults& faults) {
  const int chapters = static_cast<int>(level.listSpawnChapterInfor.size());
  const float road = level.rightBoundariesCamera;
  const bool defense = level.fightMode == FightMode::Defense;

  std::vector<Gate> gates;
  for (const PlacedNode& g : Placed(Child(prefab, LevelMapData::kGatesChild))) {
    std::shared_ptr<const json> keep;
    if (const json* gate = FindComponent(*g.node, "LaserGate", keep))
      gates.push_back({g.x, BoolField(gate, "startOn")});
  }
  auto spawns = Placed(Child(prefab, LevelMapData::kSpawnPointsChild));
  auto checks = Placed(Child(prefab, LevelMapData::kCheckPointsChild));
  for (int k = 0; k < chapters; ++k) {
    const PlacedNode& sp = spawns[static_cast<std::size_t>(k)];
    if (sp.x < 0 || sp.x > road)
      faults.push_back(prefix + "spawn point " + std::to_string(k) + " at x " + X(sp.x) +
                       " lies off the road 0.." + X(road));
    // Enemies come out around it and walk the street's rows.
    if (!OnStreet(sp.y))
      faults.push_back(prefix + "spawn point " + std::to_string(k) + " at y " + X(sp.y) +
                       " lies off the street " + Street());
  }
  if (defense) {
    float wallX = 0;
    if (!FindComponentX(prefab, "WallDefenseController", 0.0f, wallX)) {
      faults.push_back(prefix + "a defense level needs its defended wall (WallDefenseController)");
      return;
    }
    // The enemies come from the spawn point to the wall the hero holds behind it.
    for (int k = 0; k < chapters; ++k) {
      const float x = spawns[static_cast<std::size_t>(k)].x;
      if (x <= wallX)
        faults.push_back(prefix + "spawn point " + std::to_string(k) + " at x " + X(x) +
                         " is not in front of the defended wall at x " + X(wallX));
    }
    return;
  }

  float hero = -std::numeric_limits<float>::infinity();
  int currentGate = 0;
  float lastX = hero;
  for (int k = 0; k < chapters; ++k) {
    const std::string cpName = "checkpoint " + std::to_string(k);
    const PlacedNode& placed = checks[static_cast<std::size_t>(k)];
    const float x = placed.x;
    std::shared_ptr<const json> keep;
    const json* cp = FindComponent(*placed.node, "CheckPoint", keep);
    if (!cp) {
      faults.push_back(prefix + cpName + " has no CheckPoint component");
      return;
    }
    CheckCheckpointTrigger(*placed.node, placed.y, prefix, cpName, faults);
    if (x <= lastX) {
      faults.push_back(prefix + cpName + " at x " + X(x) + " is not past checkpoint " +
                       std::to_string(k - 1));
      return;
    }
    if (x > road)
      faults.push_back(prefix + cpName + " at x " + X(x) + " lies past the road's end " + X(road));
    lastX = x;
    for (std::size_t g = 0; g < gates.size(); ++g) {
      if (gates[g].closed && gates[g].x > hero && gates[g].x < x) {
        faults.push_back(prefix + cpName + " cannot be reached: laser gate " + std::to_string(g) + " at x " +
                         X(gates[g].x) + " is closed");
        return;
      }
    }
    hero = x;
    // The checkpoint fires: it may close the current gate behind and arm the next one.
    bool armed = false;
    if (!gates.empty() && BoolField(cp, "isChangeCurrentLaserGate")) {
      if (currentGate >= static_cast<int>(gates.size())) {
        faults.push_back(prefix + cpName + " closes laser gate " + std::to_string(currentGate) +
                         ", but the map has " + std::to_string(gates.size()));
      } else if (gates[static_cast<std::size_t>(currentGate)].x >= x) {
        faults.push_back(prefix + cpName + " closes laser gate " + std::to_string(currentGate) + " at x " +
                         X(gates[static_cast<std::size_t>(currentGate)].x) + ", in front of the hero");
        return;
      } else {
        gates[static_cast<std::size_t>(currentGate)].closed = true;
      }
    }
    if (!gates.empty() && BoolField(cp, "isChangeNextLaserGate")) {
      armed = true;
      ++currentGate;
    }
    // While the chapter runs its enemies must come out on the hero's side of the closed gates.
    float behind = -std::numeric_limits<float>::infinity();
    float ahead = std::numeric_limits<float>::infinity();
    for (const Gate& g : gates) {
      if (!g.closed) continue;
      if (g.x < x) behind = std::max(behind, g.x);
      if (g.x > x) ahead = std::min(ahead, g.x);
    }
    float spawn = spawns[static_cast<std::size_t>(k)].x;
    if (spawn <= behind || spawn >= ahead)
      faults.push_back(prefix + "spawn point " + std::to_string(k) + " at x " + X(spawn) +
                       " lies beyond a laser gate closed while chapter " + std::to_string(k) + " runs");
    // The chapter is cleared: the armed gate opens.
    if (armed && currentGate < static_cast<int>(gates.size()))
      gates[static_cast<std::size_t>(currentGate)].closed = false;
  }

  if (level.fightMode == FightMode::Protect) {
    std::shared_ptr<const json> keep;
    const json* data = FindComponent(prefab, "LevelMapData", keep);
    const json* ref = nullptr;
    if (data && data->contains("fields") && (*data)["fields"].is_object() &&
        (*data)["fields"].contains("trnGate"))
      ref = &(*data)["fields"]["trnGate"];
    if (!ref || !ref->is_string()) {
      faults.push_back(prefix + "a protect level needs its exit gate: LevelMapData.trnGate is not set");
      return;
    }
    // Protect levels end when an ally reaches the exit, so one must be there to free.
    if (!HasComponentInTree(prefab, "CageRescueController"))
      faults.push_back(prefix +
                       "a protect level needs an ally to walk to its exit gate (CageRescueController)");
    float gateX = 0;
    float gateY = 0;
    if (!FindByPath(prefab, ref->get_ref<const std::string&>(), gateX, gateY)) {
      faults.push_back(prefix + "the exit gate '" + ref->get<std::string>().substr(0, 80) +
                       "' names no object of the map");
    } else if (gateX <= hero || gateX > road) {
      faults.push_back(prefix + "the exit gate at x " + X(gateX) + " is not between the last checkpoint (x " +
                       X(hero) + ") and the road's end " + X(road));
    } else if (!OnStreet(gateY)) {
      // The allies walk straight to it along the street.
      faults.push_back(prefix + "the exit gate at y " + X(gateY) + " lies off the street " + Street());
    }
  }
}

// Every TutorialShowAI turns the camera to a cage: its trnAI must name one.
void CheckTutorialTriggers(const json& root, const json& node, const std::string& prefix,
                           DataValidator::Faults& faults, int depth = 0) {
  if (!node.is_object() || depth > engine::io::Prefab::kMaxDepth) return;
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      if (StringMember(c, "type") != "TutorialShowAI") continue;
      std::string_view path = c.contains("fields") ? StringMember(c["fields"], "trnAI") : std::string_view();
      float x = 0;
      const json* target = path.empty() ? nullptr : FindByPath(root, path, x);
      std::shared_ptr<const json> keep;
      if (!target || !FindComponent(*target, "CageRescueController", keep))
        faults.push_back(prefix + "TutorialShowAI on '" +
                         std::string(StringMember(node, "name")).substr(0, 80) +
                         "' must name a cage (trnAI '" + std::string(path.substr(0, 80)) + "')");
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) CheckTutorialTriggers(root, child, prefix, faults, depth + 1);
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
  // The road is walked only with a spawn point and checkpoint for every chapter to walk it by.
  if (misfit.empty()) WalkTheRoad(prefab, level, prefix, faults);
  CheckTutorialTriggers(prefab, prefab, prefix, faults);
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
