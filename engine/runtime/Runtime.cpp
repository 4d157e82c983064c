#include "engine/runtime/Runtime.h"

#include <algorithm>

#include "engine/runtime/CoroutineScheduler.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine::runtime {

namespace {
constexpr unsigned kPhaseMask = (1u << 3) - 1;  // the Update, LateUpdate and FixedUpdate bits
static_assert(alignof(Component) > 1, "update-list slots keep a flag in the address's low bit");
}  // namespace

std::vector<GameObject::DestroyListener>& DestroyListeners();

void Runtime::Register(GameObject* obj) {
  obj->id_ = nextId_++;
  obj->registryIndex_ = static_cast<int32_t>(objects_.size());
  objects_.push_back(obj);
}

void Runtime::Unregister(GameObject* obj) {
  int32_t i = obj->registryIndex_;
  if (i < 0) return;
  GameObject* last = objects_.back();
  objects_[static_cast<std::size_t>(i)] = last;
  last->registryIndex_ = i;
  objects_.pop_back();
  obj->registryIndex_ = -1;
}

void Runtime::Awaken(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  c->Awake();
}

void Runtime::EnableLive(Component* c) {
  if (c->live_ || c->destroyed_) return;
  c->live_ = true;
  // Most components (bodies, colliders, drawables) join no update list.
  if (c->phases_ & kPhaseMask) {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
      if (c->phases_ & (1u << p)) {
        c->listIndex_[p] = static_cast<int32_t>(lists_[p].items.size());
        lists_[p].items.push_back(reinterpret_cast<Slot>(c) | (c->started_ ? 0 : kUnstarted));
      }
    }
  }
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
  c->OnEnable();
}

void Runtime::DisableLive(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  // Only the phases a class has ever hold a slot of it.
  if (c->phases_ & kPhaseMask) {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
      int32_t i = c->listIndex_[p];
      if (i >= 0) {
        UpdateList& list = lists_[p];
        list.items[static_cast<std::size_t>(i)] = kHole;
        list.holes++;
        list.firstHole = std::min(list.firstHole, static_cast<std::size_t>(i));
        c->listIndex_[p] = -1;
      }
    }
  }
  c->OnDisable();
}

void Runtime::RunStarts() {
  // Starts may enable more components; those start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_ || !c->live_) continue;
    c->started_ = true;
    // Live, so it holds a slot in each of its phases' lists: from now on passes call it.
    if (c->phases_ & kPhaseMask) {
      for (int p = 0; p < Component::kPhaseCount; ++p) {
        const int32_t slot = c->listIndex_[p];
        if (slot >= 0) lists_[p].items[static_cast<std::size_t>(slot)] &= ~kUnstarted;
      }
    }
    c->Start();
  }
  pendingStart_.clear();
}

template <class Call>
void Runtime::RunList(int phase, Call call) {
  // Components enabled during the pass join the end of the list and wait for the next one; the
  // vector may grow (and move) under the loop, so it is indexed afresh each time.
  auto& items = lists_[phase].items;
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Slot slot = items[i];
    if (!(slot & kUnstarted)) call(reinterpret_cast<Component*>(slot));
  }
}

void Runtime::RunPhase(int phase) {
  ++iterating_;
  // One loop per phase, so the per-component step is a load, a test and the call.
  switch (phase) {
    case Component::kUpdate:
      RunList(phase, [](Component* c) { c->Update(); });
      break;
    case Component::kLateUpdate:
      RunList(phase, [](Component* c) { c->LateUpdate(); });
      break;
    default:
      RunList(phase, [](Component* c) { c->FixedUpdate(); });
      break;
  }
  --iterating_;
  if (iterating_ == 0) Compact(phase);
}

void Runtime::Compact(int phase) {
  UpdateList& list = lists_[phase];
  // A pass steps over holes, so closing them waits until they are an eighth of the list: objects
  // switched on and off from pools every frame would otherwise move the list's tail every frame.
  if (list.holes == 0 || static_cast<std::size_t>(list.holes) * 8 < list.items.size()) return;
  // Slots before the first hole keep their place and index.
  std::size_t out = list.firstHole;
  for (std::size_t i = out; i < list.items.size(); ++i) {
    const Slot slot = list.items[i];
    if (slot == kHole) continue;
    reinterpret_cast<Component*>(slot & ~kUnstarted)->listIndex_[phase] = static_cast<int32_t>(out);
    list.items[out++] = slot;
  }
  list.items.resize(out);
  list.holes = 0;
  list.firstHole = kNoHole;
}

void Runtime::RunFixedUpdate() {
  Time::SetInFixedStep(true);
  RunPhase(Component::kFixedUpdate);
  CoroutineScheduler::Instance().RunFixedPhase();
  Time::SetInFixedStep(false);
}

void Runtime::RunUpdate() {
  RunPhase(Component::kUpdate);
}

void Runtime::RunCoroutines() {
  CoroutineScheduler::Instance().RunUpdatePhase();
}

void Runtime::RunLateUpdate() {
  RunPhase(Component::kLateUpdate);
}

void Runtime::RunEndOfFrame() {
  CoroutineScheduler::Instance().RunEndOfFramePhase();
}

void Runtime::BroadcastApplicationFocus(bool focus) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* obj = objects_[i];
    for (std::size_t k = 0; k < obj->componentPtrs_.size(); ++k) {
      Component* c = obj->componentPtrs_[k];
      if (c->live_) c->OnApplicationFocus(focus);
    }
  }
}

void Runtime::BroadcastApplicationPause(bool paused) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* obj = objects_[i];
    for (std::size_t k = 0; k < obj->componentPtrs_.size(); ++k) {
      Component* c = obj->componentPtrs_[k];
      if (c->live_) c->OnApplicationPause(paused);
    }
  }
}

void Runtime::QueueDestroy(GameObject* obj) {
  if (obj->destroyed_) return;
  obj->destroyed_ = true;
  GameObject::HierarchyChanged();
  for (Component* c : obj->componentPtrs_) c->destroyed_ = true;
  destroyQueue_.push_back(obj);
  for (Transform* child : obj->transform_.children_) QueueDestroy(&child->gameObject());
}

void Runtime::QueueDestroy(Component* c) {
  c->destroyed_ = true;
  GameObject::HierarchyChanged();
  destroyComponents_.push_back(c);
}

namespace {
void CollectPostOrder(GameObject* obj, std::vector<GameObject*>& out) {
  for (Transform* child : obj->transform().children()) CollectPostOrder(&child->gameObject(), out);
  out.push_back(obj);
}
}  // namespace

void Runtime::DestroyNow(GameObject* obj) {
  // Children first, so every OnDestroy still sees its parent.
  while (!obj->transform_.children_.empty()) DestroyNow(&obj->transform_.children_.back()->gameObject());
  for (std::size_t i = 0; i < obj->componentPtrs_.size(); ++i) {
    Component* c = obj->componentPtrs_[i];
    if (c->live_) DisableLive(c);
  }
  for (std::size_t i = 0; i < obj->componentPtrs_.size(); ++i) {
    Component* c = obj->componentPtrs_[i];
    CoroutineScheduler::Instance().StopAll(c);
    if (c->awoken_) c->OnDestroy();
    if (c->startQueued_) std::erase(pendingStart_, c);
  }
  Free(obj);
}

void Runtime::Free(GameObject* obj) {
  // Anything attached during the teardown callbacks goes with it.
  while (!obj->transform_.children_.empty()) DestroyNow(&obj->transform_.children_.back()->gameObject());
  obj->transform_.DetachFromParent();
  Unregister(obj);
  for (GameObject::DestroyListener fn : DestroyListeners()) fn(*obj);
  delete obj;
}

void Runtime::DestroyBatch(const std::vector<GameObject*>& roots) {
  // Objects of one batch may reach each other from OnDisable and OnDestroy (a scene's objects
  // being unloaded together): every callback of the batch runs before any memory is freed.
  std::vector<GameObject*> order;
  for (GameObject* root : roots) CollectPostOrder(root, order);
  for (GameObject* obj : order) {
    for (std::size_t i = 0; i < obj->componentPtrs_.size(); ++i) {
      Component* c = obj->componentPtrs_[i];
      if (c->live_) DisableLive(c);
      CoroutineScheduler::Instance().StopAll(c);
    }
  }
  for (GameObject* obj : order) {
    for (std::size_t i = 0; i < obj->componentPtrs_.size(); ++i) {
      Component* c = obj->componentPtrs_[i];
      CoroutineScheduler::Instance().StopAll(c);
      if (c->awoken_) c->OnDestroy();
      if (c->startQueued_) std::erase(pendingStart_, c);
    }
  }
  // Children before parents, so each detaches from a parent that still exists.
  for (GameObject* obj : order) Free(obj);
}

void Runtime::FlushDestroyed() {
  // Destroying may queue more (OnDestroy destroying others); loop until quiet.
  while (!destroyComponents_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      GameObject* obj = c->gameObject_;
      if (!obj || obj->destroyed_) continue;  // goes with its object
      if (c->live_) DisableLive(c);
      CoroutineScheduler::Instance().StopAll(c);
      if (c->awoken_) c->OnDestroy();
      if (c->startQueued_) std::erase(pendingStart_, c);
      auto& ptrs = obj->componentPtrs_;
      ptrs.erase(std::remove(ptrs.begin(), ptrs.end(), c), ptrs.end());
      GameObject::HierarchyChanged();
      auto& owned = obj->components_;
      owned.erase(std::remove_if(owned.begin(), owned.end(), [c](auto& u) { return u.get() == c; }),
                  owned.end());
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    // Only roots of destroyed subtrees are destroyed directly; DestroyNow takes their children.
    std::erase_if(objs, [](GameObject* obj) {
      Transform* parent = obj->transform_.parent();
      return parent && parent->gameObject().destroyed_;
    });
    DestroyBatch(objs);
  }
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    if (iterating_ == 0) Compact(p);
  }
}

void Runtime::Reset() {
  resetting_ = true;
  // Teardown callbacks may create objects; go again until none are left.
  while (!objects_.empty()) {
    std::vector<GameObject*> roots;
    for (GameObject* obj : objects_) {
      if (!obj->transform_.parent()) roots.push_back(obj);
    }
    for (GameObject* root : roots) QueueDestroy(root);
    destroyQueue_.clear();
    destroyComponents_.clear();
    DestroyBatch(roots);
  }
  CoroutineScheduler::Instance().Reset();
  for (auto& l : lists_) {
    l.items.clear();
    l.holes = 0;
    l.firstHole = kNoHole;
  }
  pendingStart_.clear();
  destroyQueue_.clear();
  destroyComponents_.clear();
  nextId_ = 1;
  resetting_ = false;
}

}  // namespace engine::runtime
