/*
 * Runs the object pools as rings of reusable objects and brings up the saved state. Awake claims
 * the singleton, loads the state and the pool configuration and builds the parent objects; Start
 * then launches the coroutines that load templates and fill the queues. Requests end in TakeFrom,
 * which asks for one more object when the front one is still active. The lists items and
 * templates_ run in parallel, and AddMoreObjectPooling indexes both by the tag's value.
 */
#include "game/core/ObjectPooling.h"

#include "engine/io/AssetLoader.h"
#include "engine/io/Prefab.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/runtime/CoroutineScheduler.h"
#include "engine/runtime/Log.h"
#include "engine/tween/TweenManager.h"

namespace game {

using engine::io::AssetHandle;
using engine::io::AssetLoader;
using engine::io::AssetStatus;
using engine::runtime::GameObject;
using engine::runtime::Log;
using engine::runtime::NextFrame;
using engine::runtime::Routine;
using engine::runtime::Transform;

namespace {
constexpr const char* kPoolConfigPath = "GameConfig/Pools";
constexpr int kDefaultPoolSize = 5;
constexpr int kTweenRecords = 512;
}  // namespace

void ObjectPooling::Awake() {
  // Diagnostics stay off for the whole run, as on a device; GUNNER_LOG=1 keeps them for debugging.
  const char* keepLog = std::getenv("GUNNER_LOG");
  Log::SetEnabled(keepLog && std::string_view(keepLog) == "1");
  if (THIS && THIS != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  THIS = this;

  std::string error;
  // A failure here is only logged, and start-up goes on.
  if (!state.LoadStartValues(&error)) Log::Error(error);
  state.LoadOrCreate();
  engine::io::Preferences::Save();
  GameObject::DontDestroyOnLoad(&gameObject());

  PoolConfig config;
  if (engine::io::Resources::Load(kPoolConfigPath, config, &error)) {
    SetPoolConfig(std::move(config));
  } else {
    Log::Error(error);
  }

  GameObject* forAll = GameObject::Create("EffectForAll", &gameObject());
  GameObject* forStory = GameObject::Create("EffectForStory", &gameObject());
  // AddMoreObjectPooling picks from this pair by the value of the EffectType, so the order
  // matters; slot 0 also takes the objects from AddToPool and CreateObjectByTag.
  parrentPooling = {&forAll->transform(), &forStory->transform()};
  staging_ = GameObject::Create("PoolStaging", &gameObject());
  staging_->SetActive(false);
}

void ObjectPooling::SetPoolConfig(PoolConfig config) {
  for (auto& h : templates_) {
    if (h.IsValid()) h.Release();
  }
  items = std::move(config.items);
  listEffectForAll = std::move(config.listEffectForAll);
  // One invalid handle per item; LoadTemplate fills each on first use.
  templates_.assign(items.size(), AssetHandle{});
}

void ObjectPooling::Start() {
  if (THIS != this) return;
  // Tween records for the busiest fight (every damage number is three), made with the pools.
  engine::tween::TweenManager::Instance().Reserve(kTweenRecords);
  StartCoroutine(CreateEffectForAll());
}

void ObjectPooling::OnDestroy() {
  if (THIS != this) return;
  for (auto& h : templates_) {
    if (h.IsValid()) h.Release();
  }
  THIS = nullptr;
}

PoolQueue* ObjectPooling::FindQueue(std::string_view name) {
  auto it = objPools_.find(name);
  return it == objPools_.end() ? nullptr : &it->second;
}

const PoolQueue* ObjectPooling::FindPool(std::string_view name) const {
  auto it = objPools_.find(name);
  return it == objPools_.end() ? nullptr : &it->second;
}

std::size_t ObjectPooling::PoolSize(std::string_view name) const {
  const PoolQueue* q = FindPool(name);
  return q ? q->size() : 0;
}

// Creates the pool when it is missing. Elements of an unordered_map keep their address when it
// grows, which is what lets a PoolName hold on to a queue pointer.
PoolQueue& ObjectPooling::QueueFor(std::string_view name) {
  if (PoolQueue* q = FindQueue(name)) return *q;
  return objPools_.emplace(std::string(name), PoolQueue{}).first->second;
}

GameObject* ObjectPooling::GetPooledObject(std::string_view name) {
  return TakeFrom(FindQueue(name), name);
}

GameObject* ObjectPooling::GetPooledObject(PoolName& pool) {
  // Instance numbers start at 1, so 0 can mean that nothing is remembered. A name last used with
  // an earlier manager holds a different number and is looked up again, so its old queue pointer
  // is not followed.
  if (pool.manager_ != instance_) {
    pool.queue_ = FindQueue(pool.name_);
    // A pool not made yet may be made later: look again next time.
    pool.manager_ = pool.queue_ ? instance_ : 0;
  }
  return TakeFrom(pool.queue_, pool.name_);
}

// An active front object means the ring has come round to one still in use. It is switched off and
// handed out again at once, while CreateObjectByTag adds a spare for later requests. Either way
// the caller gets an inactive object.
GameObject* ObjectPooling::TakeFrom(PoolQueue* q, std::string_view name) {
  if (!q || q->empty()) return nullptr;
  GameObject* front = q->Front();
  if (front->activeSelf()) {
    StartCoroutine(CreateObjectByTag(std::string(name)));
    front->SetActive(false);  // its current use is cut short
  }
  return q->Rotate();
}

void ObjectPooling::AddToPool(std::string_view name, GameObject* obj) {
  PoolQueue& q = QueueFor(name);
  if (!obj) return;
  obj->SetActive(false);
  obj->transform().SetParent(parrentPooling[0], false);
  q.PushBack(obj);
}

int ObjectPooling::GetNumberEffect(EffectEnum kind) const {
  for (const ObjectPool& p : items) {
    if (p.tag == kind) return p.amountToPool;
  }
  return kDefaultPoolSize;
}

// Callers that arrive while the template is pending share the one handle and wait for the same
// load. The reference is held across frames, so templates_ must not be resized meanwhile.
Routine ObjectPooling::LoadTemplate(std::size_t index) {
  if (index >= items.size() || items[index].objectToPool.empty()) co_return;
  AssetHandle& handle = templates_[index];
  if (!handle.IsValid()) handle = AssetLoader::LoadAssetAsync(items[index].objectToPool, nullptr);
  while (handle.IsValid() && handle.status() == AssetStatus::Pending) co_await NextFrame{};
}

GameObject* ObjectPooling::MakeInstance(std::size_t index, Transform* parent, bool keepActive) {
  const AssetHandle& handle = templates_[index];
  if (!handle.IsValid() || handle.status() != AssetStatus::Succeeded) return nullptr;
  std::string error;
  // Built under the inactive staging object, so a pooled copy wakes only when first used.
  GameObject* obj = engine::io::Prefab::Instantiate(handle, staging_, &error);
  if (!obj) {
    Log::Error("pool ", EnumName(items[index].tag), ": ", error);
    return nullptr;
  }
  // Done before the move, because an object still marked active would wake on leaving the inactive
  // staging parent for an active one.
  if (!keepActive) obj->SetActive(false);
  obj->transform().SetParent(parent, false);
  return obj;
}

Routine ObjectPooling::AddMoreObjectPooling(EffectEnum tag, EffectType effectType, int number) {
  std::string name(EnumName(tag));
  // The pool is registered before the template loads, so it exists, though empty, even if the load
  // fails.
  QueueFor(name);
  auto index = static_cast<std::size_t>(ToInt(tag));
  if (index >= items.size()) co_return;
  co_await LoadTemplate(index);
  if (templates_[index].status() != AssetStatus::Succeeded) {
    if (!items[index].objectToPool.empty()) {
      Log::Error("pool ", name, ": template ", items[index].objectToPool,
                 " failed: ", templates_[index].error());
    }
    co_return;
  }
  Transform* parent = parrentPooling[static_cast<std::size_t>(ToInt(effectType))];
  PoolQueue& q = QueueFor(name);
  // Leaves eight places spare for later growth: an empty queue asked for 5 objects reserves 13.
  q.Reserve(q.size() + static_cast<std::size_t>(number) + 8);
  for (int i = 0; i < number; ++i) {
    if (GameObject* obj = MakeInstance(index, parent, false)) q.PushBack(obj);
  }
}

Routine ObjectPooling::CreateEffectForAll() {
  pendingCreates_ = 0;
  for (EffectEnum kind : listEffectForAll) {
    // Counted before the routine starts, so one that finishes immediately still leaves the balance
    // right.
    ++pendingCreates_;
    // The manager and the kind are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would die with this temporary lambda.
    StartCoroutine([](ObjectPooling* self, EffectEnum k) -> Routine {
      co_await self->AddMoreObjectPooling(k, EffectType::EffectForAll, self->GetNumberEffect(k));
      --self->pendingCreates_;
    }(this, kind));
  }
  while (pendingCreates_ > 0) co_await NextFrame{};
  poolsReady_ = true;
}

Routine ObjectPooling::CreateObjectByTag(std::string name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A kind with shouldExpand off adds nothing, so its pool keeps its size and goes on reusing
    // the front object.
    if (!items[i].shouldExpand || EnumName(items[i].tag) != name) continue;
    co_await LoadTemplate(i);
    // Waits inactive like the rest: an active copy nobody uses would reach the front still
    // active and grow the pool again on every trip round the ring.
    if (GameObject* obj = MakeInstance(i, parrentPooling[0], false)) QueueFor(name).PushBack(obj);
  }
}

// Visits only the direct children of the first parent; objects under the story parent are left as
// they are.
void ObjectPooling::DeactiveChild() {
  Transform* root = parrentPooling[0];
  if (!root) return;
  for (int i = 0; i < root->childCount(); ++i) {
    GameObject& obj = root->GetChild(i)->gameObject();
    if (obj.activeSelf()) obj.SetActive(false);
  }
}

}  // namespace game
