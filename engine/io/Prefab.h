#pragma once
// Builds object trees from prefab JSON (assets/prefabs/<address>.json). A node is
//
//   {"name": "Gate", "active": true, "layer": 0, "tag": "Untagged",
//    "localPosition": {"x": 0, "y": 0}, "localRotation": 0, "localScale": {"x": 1, "y": 1}, "localZ": 0,
//    "components": [{"type": "GateController", "enabled": true, "fields": {...}}],
//    "children": [ ...nodes, in sibling order... ],
//    "prefab": "Enemy"}
//
// Every member is optional (defaults as shown, name "GameObject"); unknown members are ignored.
// A node with "prefab" is an instance of that addressed prefab: its other members override the
// instance's root, and its components and children are added after the instance's own.
// Component types come from ComponentRegistry; reference fields are object paths from the root
// of the prefab file that declares them.
//
// The whole tree is built inactive, fields and references applied, and only then is the root
// activated, so Awake and OnEnable see finished designer values, in tree order, as a loaded scene
// would. On any error nothing usable is returned: the partial tree is destroyed and a one-line
// error names the file and the node ("prefabs/Level0.json: children[1].components[0] (Gun):
// damage: expected number"). Main thread only.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/io/AssetHandle.h"
#include "engine/runtime/GameObject.h"

namespace engine::io {

class Prefab {
 public:
  // Depth limit for children and prefab instances together; also stops a prefab that includes itself.
  static constexpr int kMaxDepth = 64;

  // Under parent (local values kept), or as a root of the active scene when parent is null.
  static runtime::GameObject* Instantiate(const nlohmann::json& prefab, runtime::GameObject* parent,
                                          std::string* error, std::string_view context = "prefab");
  // Loads assets/prefabs/<address>.json synchronously (through the Resources cache).
  static runtime::GameObject* Instantiate(std::string_view address, runtime::GameObject* parent,
                                          std::string* error);
  static runtime::GameObject* Instantiate(const char* address, runtime::GameObject* parent,
                                          std::string* error) {
    return Instantiate(std::string_view(address), parent, error);
  }
  static runtime::GameObject* Instantiate(const std::string& address, runtime::GameObject* parent,
                                          std::string* error) {
    return Instantiate(std::string_view(address), parent, error);
  }
  // From a finished AssetLoader load.
  static runtime::GameObject* Instantiate(const AssetHandle& asset, runtime::GameObject* parent,
                                          std::string* error);

  // As Instantiate, with the root placed at a world position and rotation before it activates.
  static runtime::GameObject* InstantiateAt(const nlohmann::json& prefab, runtime::Vec2 worldPosition,
                                            float worldRotation, runtime::GameObject* parent,
                                            std::string* error, std::string_view context = "prefab");
  static runtime::GameObject* InstantiateAt(std::string_view address, runtime::Vec2 worldPosition,
                                            float worldRotation, runtime::GameObject* parent,
                                            std::string* error);
  static runtime::GameObject* InstantiateAt(const char* address, runtime::Vec2 worldPosition,
                                            float worldRotation, runtime::GameObject* parent,
                                            std::string* error) {
    return InstantiateAt(std::string_view(address), worldPosition, worldRotation, parent, error);
  }
  static runtime::GameObject* InstantiateAt(const std::string& address, runtime::Vec2 worldPosition,
                                            float worldRotation, runtime::GameObject* parent,
                                            std::string* error) {
    return InstantiateAt(std::string_view(address), worldPosition, worldRotation, parent, error);
  }
};

}  // namespace engine::io
