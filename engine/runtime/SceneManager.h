#pragma once
// Named scenes built by registered builders. Loads are asynchronous: progress climbs to 0.9 over
// a few frames and holds there until activation is allowed; then the active scene's objects are
// destroyed, the new scene is built and becomes active. Objects moved to the persistent scene
// (DontDestroyOnLoad) survive.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/runtime/Event.h"
#include "engine/runtime/Scene.h"

namespace engine::runtime {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void RegisterScene(std::string name, Builder builder);
  static bool HasScene(std::string_view name);

  // Starts loading; returns nullptr (with a log line) for an unknown scene. A newer load replaces
  // a pending one.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Loads at the next frame start, without waiting for progress.
  static void LoadScene(std::string_view name);

  static Scene& GetActiveScene();
  static Scene& PersistentScene();
  // Where GameObject::Create puts new roots: the scene being built, else the active scene.
  static Scene& SceneForNewObjects();

  // Frames it takes a load to climb to 0.9 (a stand-in for the device's streaming time).
  static void SetLoadFrames(int frames);

  // Called by the loop at the start of each frame.
  static void Update();

  static Event<Scene&>& sceneLoaded();

  static void Reset();

 private:
  static void Activate(AsyncOperation& op);
};

}  // namespace engine::runtime
