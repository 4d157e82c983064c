/*
 * Holds the registered builders, the active scene and at most one pending load in a single static
 * State. A load request only stores an AsyncOperation; Update, called once a frame, raises its
 * progress to 0.9 and, on a later call, hands it to Activate. Activate tears down the old scene,
 * runs the builder for the new one, marks the operation done and then tells the sceneLoaded
 * listeners.
 */
#include "engine/runtime/SceneManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine::runtime {

namespace {
// Owns both scenes; building is a plain pointer to the active one, set only while a builder runs.
struct State {
  std::unordered_map<std::string, SceneManager::Builder> builders;
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Boot", 0);
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  Scene* building = nullptr;
  std::shared_ptr<AsyncOperation> pending;
  int loadFrames = 3;
  int nextHandle = 1;
  Event<Scene&> loaded;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (GameObject* obj : Runtime::Instance().objects()) {
    // Children are left out, so destroying the returned roots does not name a child twice.
    if (!obj->IsDestroyed() && !obj->transform().parent() && obj->scene() == this) roots.push_back(obj);
  }
  return roots;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
  S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
  return S().builders.count(std::string(name)) > 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("scene not registered: ", name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = std::string(name);
  S().pending = op;
  return op;
}

void SceneManager::LoadScene(std::string_view name) {
  auto op = LoadSceneAsync(name);
  // Progress starts at the holding value, so the next Update skips the climb and goes straight to
  // activation.
  if (op) op->progress_ = 0.9f;
}

// The reference lasts until the next Activate or Reset, which replace the Scene object.
Scene& SceneManager::GetActiveScene() {
  return *S().active;
}
Scene& SceneManager::PersistentScene() {
  return *S().persistent;
}
Scene& SceneManager::SceneForNewObjects() {
  return S().building ? *S().building : *S().active;
}
void SceneManager::SetLoadFrames(int frames) {
  S().loadFrames = frames < 1 ? 1 : frames;
}
Event<Scene&>& SceneManager::sceneLoaded() {
  return S().loaded;
}

void SceneManager::Update() {
  auto op = S().pending;
  if (!op) return;
  if (op->progress_ < 0.9f) {
    // With loadFrames 3 progress reads 0.3, 0.6, 0.9, and the fourth Update activates.
    op->progress_ = std::min(0.9f, op->progress_ + 0.9f / static_cast<float>(S().loadFrames));
    // Snaps away float rounding, which could otherwise cost one more frame.
    if (op->progress_ > 0.9f - 1e-4f) op->progress_ = 0.9f;
    return;
  }
  if (!op->allowSceneActivation) return;
  // Cleared before activation, so a load requested by the builder or a listener stays pending; the
  // local op keeps this one alive.
  S().pending.reset();
  Activate(*op);
}

void SceneManager::Activate(AsyncOperation& op) {
  State& s = S();
  Scene* old = s.active.get();
  for (GameObject* root : old->GetRootGameObjects()) GameObject::Destroy(root);
  // Must run before s.active is replaced, since objects refer to their Scene by pointer.
  Runtime::Instance().FlushDestroyed();
  old->loaded_ = false;
  s.active = std::make_unique<Scene>(op.scene_, s.nextHandle++);
  s.building = s.active.get();
  // A copy, so registering the same name again during the build does not replace the running
  // callable.
  auto builder = s.builders[op.scene_];
  builder();
  s.building = nullptr;
  op.progress_ = 1;
  op.done_ = true;
  s.loaded.Invoke(*s.active);
}

// Registered builders, the persistent scene and nextHandle are kept.
void SceneManager::Reset() {
  State& s = S();
  s.active = std::make_unique<Scene>("Boot", 0);
  s.building = nullptr;
  s.pending.reset();
  s.loadFrames = 3;
  s.loaded.Clear();
}

}  // namespace engine::runtime
