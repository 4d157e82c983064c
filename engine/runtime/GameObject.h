#pragma once
// A named object in a scene: active flag, layer, tag, one Transform and its components.
// Destruction is deferred to the end of the frame; until then IsDestroyed() is true.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Transform.h"

namespace engine::runtime {

class Scene;

class GameObject {
 public:
  // Created active, under parent or as a root of the active scene.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  static void Destroy(GameObject* obj);
  static void Destroy(Component* component);
  // Root objects only (a child is detached first): moves it to the scene that survives loads.
  static void DontDestroyOnLoad(GameObject* obj);
  static GameObject* Find(std::string_view name);  // first active object with that name
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint32_t id() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const;
  bool IsDestroyed() const { return destroyed_; }
  // Whether a component attached here has a class that handles OnTriggerStay2D.
  bool HandlesTriggerStay() const { return stayHandlers_ > 0; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<Component*>& components() const { return componentPtrs_; }
  // Changes whenever any object gains a component, has one (or itself) marked destroyed, or gets a
  // new parent or child order: what a component lookup over objects and their ancestors or
  // children can return holds while it stays the same, so such lookups can be remembered.
  static uint64_t HierarchyVersion() { return hierarchyVersion_; }

  using LayerListener = void (*)(GameObject& obj, int oldLayer);
  static void AddLayerChangedListener(LayerListener fn);
  // Called just before an object's memory is freed, so modules holding raw pointers to it (tweens
  // on its transform) can let go.
  using DestroyListener = void (*)(GameObject& obj);
  static void AddDestroyListener(DestroyListener fn);

 private:
  friend class Runtime;
  friend class Transform;
  friend class SceneManager;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c, uint8_t phases);
  void PropagateActivation(bool nowActive);
  // Recomputes activeInHierarchy_ from activeSelf_ and the parent's, down the subtree as far as it
  // changes. Called at once after every write of activeSelf_ or of a parent link, before any
  // callback, so the stored flag always equals the walk up the ancestors it replaces.
  void RefreshActiveInHierarchy();
  static void HierarchyChanged() { ++hierarchyVersion_; }
  static inline uint64_t hierarchyVersion_ = 1;

  std::string name_;
  std::string tag_ = "Untagged";
  uint32_t id_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every ancestor
  bool destroyed_ = false;
  Scene* scene_ = nullptr;  // for roots; children use their root's
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> componentPtrs_;
  int32_t registryIndex_ = -1;
  int32_t stayHandlers_ = 0;  // attached components whose class handles OnTriggerStay2D
};

namespace detail {
// Which per-frame phases a component class overrides, decided at compile time so the loop only
// calls Update on classes that have one.
template <class T>
constexpr uint8_t PhasesOf() {
  uint8_t p = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= 1u << 0;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= 1u << 1;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= 1u << 2;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(physics::Collider2D&)>) {
    p |= Component::kStayBit;
  }
  return p;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  Attach(std::move(owned), detail::PhasesOf<T>());
  return raw;
}

namespace detail {
// Component lookups run every frame, mostly missing, and a failed dynamic_cast walks the class
// hierarchy comparing mangled names. Types are told apart by the address of their type_info (one
// program links each class's type_info once). A final class can only be itself; for any other,
// whether and where a component is a T depends only on its dynamic type, so the answer is
// remembered per type: a small open-addressed table per T and thread that never evicts, so types
// whose addresses hash alike cannot push each other out and be cast again every frame.
template <class T>
T* ComponentAs(Component* c) {
  const std::type_info* type = &typeid(*c);
  if constexpr (std::is_final_v<T>) {
    return type == &typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    static constexpr int32_t kNotA = INT32_MIN;  // offset of a type that is no T
    struct Entry {
      const std::type_info* type = nullptr;
      int32_t offset = kNotA;
    };
    static constexpr std::size_t kSlots = 128;
    static constexpr int kMaxUsed = 96;  // beyond this many types, the rest are cast each time
    struct Table {
      std::array<Entry, kSlots> slots{};
      int used = 0;
    };
    static thread_local Table table;
    // A multiplicative hash: type_info objects lie packed 16 to 40 bytes apart.
    std::size_t i = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) >> 57);
    for (;;) {
      const Entry& e = table.slots[i];
      if (e.type == type)
        return e.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
      if (!e.type) break;
      i = (i + 1) & (kSlots - 1);
    }
    T* t = dynamic_cast<T*>(c);
    const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    const int used = table.used;
    if (used < kMaxUsed && offset > INT32_MIN && offset <= INT32_MAX) {
      ++table.used;
      table.slots[i] = {type, t ? static_cast<int32_t>(offset) : kNotA};
    }
    return t;
  }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (Component* c : componentPtrs_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = detail::ComponentAs<T>(c)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (Component* c : componentPtrs_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = detail::ComponentAs<T>(c)) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children()) {
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine::runtime

#include "engine/runtime/Runtime.h"

namespace engine::runtime {

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (GameObject* obj : Runtime::Instance().objects()) {
    if (obj->destroyed_ || (!includeInactive && !obj->activeInHierarchy())) continue;
    if (T* t = obj->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* obj : Runtime::Instance().objects()) {
    if (obj->destroyed_ || (!includeInactive && !obj->activeInHierarchy())) continue;
    obj->GetComponents<T>(out);
  }
  return out;
}

}  // namespace engine::runtime
