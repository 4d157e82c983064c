#pragma once
// Addressed assets: "Level0", "Player", "CutScene" and the pool templates are prefabs at
// <assets>/prefabs/<address>.json. The asynchronous load reads and parses on a worker thread and
// reports on the main thread through MainThreadDispatcher, so a completion runs during the
// frame's dispatcher drain, never inside LoadAssetAsync. Parsed files are shared through the
// Resources cache.

#include <functional>
#include <string>
#include <string_view>

#include "engine/io/AssetHandle.h"

namespace engine::io {

class AssetLoader {
 public:
  using Completion = std::function<void(AssetHandle&)>;

  // Main thread. The handle is Pending until the completion runs; the completion sees the
  // handle Succeeded (json() holds the prefab) or Failed (error() says why).
  static AssetHandle LoadAssetAsync(std::string address, Completion completion);
  // For tools and tests: loads on the calling thread and returns a finished handle.
  static AssetHandle LoadAsset(std::string address);

  // The resource path under the assets root: "prefabs/<address>".
  static std::string AssetPath(std::string_view address);

  // Blocks until the worker has read everything queued so far. Completions still wait for the
  // next dispatcher drain.
  static void WaitIdle();
};

}  // namespace engine::io
