#pragma once
// Base of every behaviour attached to a GameObject. Lifecycle, in order: Awake when the object is
// first active, OnEnable on every activation, Start once before the first Update, then Update,
// LateUpdate and FixedUpdate every frame (only for classes that override them), OnDisable on
// deactivation and OnDestroy at destruction.

#include <cstdint>
#include <vector>

#include "engine/runtime/Coroutine.h"

namespace engine::physics {
class Collider2D;
class Collision2D;
}  // namespace engine::physics

namespace engine::runtime {

class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Live components whose class handles OnTriggerStay2D: with none, physics skips stay events.
  static int StayListeners() { return stayListeners_; }
  static constexpr uint8_t kStayBit = 1u << 7;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(physics::Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(physics::Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(physics::Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(physics::Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(physics::Collision2D& /*collision*/) {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Runs the routine at once up to its first wait. Refused (invalid id) on an inactive object.
  CoroutineId StartCoroutine(Routine routine);
  void StopCoroutine(CoroutineId id);
  // A component that owns no routine (most) has nothing to stop: no call into the scheduler.
  void StopAllCoroutines() {
    if (routines_ != 0) StopOwnCoroutines();
  }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class CoroutineScheduler;
  void StopOwnCoroutines();

  enum Phase : uint8_t { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2, kPhaseCount = 3 };

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's own, held here so transform() inlines
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // currently enabled and active in hierarchy (OnEnable ran, OnDisable not yet)
  bool destroyed_ = false;
  uint8_t phases_ = 0;  // bit per Phase the class overrides
  int32_t listIndex_[kPhaseCount] = {-1, -1, -1};
  static inline int stayListeners_ = 0;
  int32_t routines_ = 0;                 // live routines owned, so stopping an idle component scans nothing
  uint32_t firstRoutine_ = 0xFFFFFFFFu;  // the scheduler's list of them (task indices)
  uint32_t routineEpoch_ = 0;            // the scheduler epoch that list belongs to
};

}  // namespace engine::runtime
