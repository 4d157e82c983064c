/*
 * Creates objects, places them in the transform tree or a scene, and carries activation changes to
 * their components. A change first settles the stored flags of the subtree, then runs component
 * callbacks against them, parents before children. Those callbacks may change the same state
 * again, so it is re-read after they return. Destroy only queues its target with the runtime.
 */
#include "engine/runtime/GameObject.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/SceneManager.h"

namespace engine::runtime {

namespace {
std::vector<GameObject::LayerListener>& LayerListeners() {
  static std::vector<GameObject::LayerListener> listeners;
  return listeners;
}
}  // namespace

// Outside the unnamed namespace, so other source files can declare and call it.
std::vector<GameObject::DestroyListener>& DestroyListeners() {
  static std::vector<GameObject::DestroyListener> listeners;
  return listeners;
}

void GameObject::AddDestroyListener(DestroyListener fn) {
  auto& l = DestroyListeners();
  if (std::find(l.begin(), l.end(), fn) == l.end()) l.push_back(fn);
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto* obj = new GameObject(std::move(name));
  Runtime::Instance().Register(obj);
  if (parent) {
    HierarchyChanged();
    obj->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&obj->transform_);
    // A new object starts with its flag set; under an inactive parent this clears it before a
    // component can be attached.
    obj->RefreshActiveInHierarchy();
    obj->transform_.MarkDirty();
  } else {
    obj->scene_ = &SceneManager::SceneForNewObjects();
  }
  return obj;
}

void GameObject::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  Runtime::Instance().QueueDestroy(obj);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  Runtime::Instance().QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->transform_.parent()) {
    Log::Warning("DontDestroyOnLoad works on root objects only: ", obj->name());
    return;
  }
  obj->scene_ = &SceneManager::PersistentScene();
}

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* obj : Runtime::Instance().objects()) {
    if (!obj->destroyed_ && obj->name_ == name && obj->activeInHierarchy()) return obj;
  }
  return nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent_;
  // Reads only the parent's stored flag, so the parent must be settled first; the recursion
  // therefore runs top down.
  const bool now = activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below already agrees
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children_) child->gameObject_->RefreshActiveInHierarchy();
}

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent the effective state stays false whichever way the own flag goes, so
  // no callbacks run.
  if (was != activeInHierarchy_) PropagateActivation(activeInHierarchy_);
}

void GameObject::PropagateActivation(bool nowActive) {
  Runtime& rt = Runtime::Instance();
  if (nowActive) {
    // Walks by index and re-reads the size, since a callback may attach components and reallocate
    // the vector.
    for (std::size_t i = 0; i < componentPtrs_.size(); ++i) {
      Component* c = componentPtrs_[i];
      if (c->destroyed_) continue;
      if (!c->awoken_) rt.Awaken(c);
      // Waking the component may have disabled or destroyed it, or deactivated this object.
      if (c->enabled_ && !c->destroyed_ && activeInHierarchy_) rt.EnableLive(c);
    }
  } else {
    for (std::size_t i = 0; i < componentPtrs_.size(); ++i) {
      Component* c = componentPtrs_[i];
      if (c->live_) rt.DisableLive(c);
      // Runs for components that are not live too, as a disabled one can still own routines.
      c->StopAllCoroutines();
    }
  }
  // A callback above may have flipped this object again; children follow its current state.
  if (activeInHierarchy_ != nowActive) return;
  for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
    GameObject& child = transform_.children_[i]->gameObject();
    // A child switched off by its own flag was inactive before and stays so, hence its subtree is
    // skipped.
    if (child.activeSelf_) child.PropagateActivation(nowActive);
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31 || layer == layer_) return;
  int old = layer_;
  layer_ = layer;
  // Listeners run after the new layer is stored, so they read it from the object and get the old
  // one as an argument.
  for (LayerListener fn : LayerListeners()) fn(*this, old);
}

void GameObject::AddLayerChangedListener(LayerListener fn) {
  auto& l = LayerListeners();
  if (std::find(l.begin(), l.end(), fn) == l.end()) l.push_back(fn);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t phases) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->transform_ = &transform_;
  raw->phases_ = phases;
  if (phases & Component::kStayBit) {
    ++Component::stayListeners_;
    ++stayHandlers_;
  }
  components_.push_back(std::move(c));
  componentPtrs_.push_back(raw);
  // Bumped before the callbacks below, so lookups made inside them do not reuse answers that
  // predate this component.
  HierarchyChanged();
  // On an inactive object the component stays unawoken until PropagateActivation first reaches it
  // with the object active.
  if (destroyed_ || !activeInHierarchy()) return;
  Runtime& rt = Runtime::Instance();
  rt.Awaken(raw);
  if (raw->enabled_ && !raw->destroyed_ && !destroyed_ && activeInHierarchy()) rt.EnableLive(raw);
}

}  // namespace engine::runtime
