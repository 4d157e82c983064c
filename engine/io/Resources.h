#pragma once
// Resources by path. Designer tables live under the data root as one JSON file per resource
// path ("PlayerData/GunData" -> <data>/PlayerData/GunData.json); animators, rigs and prefabs live
// under the assets root (<assets>/<relPath>.json). Parsed documents are cached per path until
// ClearCache or SetRoots. Paths are relative, '/'-separated, and may not leave their root.
// All calls are thread-safe (the asset loader reads from a worker thread).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/io/JsonMapper.h"

namespace engine::io {

class Resources {
 public:
  // Defaults: GUNNER_SOURCE_DIR "/data" and GUNNER_SOURCE_DIR "/assets". Clears the cache.
  static void SetRoots(std::filesystem::path dataDir, std::filesystem::path assetsDir);
  static std::filesystem::path DataDir();
  static std::filesystem::path AssetsDir();

  // <data>/<resourcePath>.json, parsed. nullopt with a one-line error when the path is invalid,
  // the file is missing or unreadable, or it is not valid JSON.
  static std::optional<nlohmann::json> LoadJson(std::string_view resourcePath, std::string* error);
  // <assets>/<relPath>.json, parsed; errors as for LoadJson.
  static std::optional<nlohmann::json> LoadAssetJson(std::string_view relPath, std::string* error);

  // The cached documents themselves, without a copy; nullptr on error.
  static std::shared_ptr<const nlohmann::json> LoadJsonShared(std::string_view resourcePath,
                                                              std::string* error);
  static std::shared_ptr<const nlohmann::json> LoadAssetJsonShared(std::string_view relPath,
                                                                   std::string* error);

  // Reads the table at resourcePath into out through FromJson, with the file name as error
  // context. All or nothing: on failure out keeps its previous value (for copyable records).
  template <class T>
  static bool Load(std::string_view resourcePath, T& out, std::string* error) {
    auto doc = LoadJsonShared(resourcePath, error);
    if (!doc) return false;
    std::string context = std::string(resourcePath) + ".json";
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
      T staged = out;
      if (!FromJson(*doc, staged, error, context)) return false;
      out = std::move(staged);
      return true;
    } else {
      return FromJson(*doc, out, error, context);
    }
  }

  // True for a relative '/'-separated path with no empty, "." or ".." parts, no backslash,
  // colon or control characters.
  static bool IsValidPath(std::string_view path);

  static void ClearCache();
};

}  // namespace engine::io
