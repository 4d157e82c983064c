#pragma once
// The object registry and the frame phases. The application loop (or a test) calls the phases in
// order each frame: RunStarts, fixed steps (RunFixedUpdate), RunUpdate, RunCoroutines,
// RunLateUpdate, RunEndOfFrame, FlushDestroyed.

#include <cstdint>
#include <vector>

namespace engine::runtime {

class Component;
class GameObject;

class Runtime {
 public:
  static Runtime& Instance() {
    static Runtime instance;
    return instance;
  }

  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunCoroutines();
  void RunLateUpdate();
  void RunEndOfFrame();
  void FlushDestroyed();

  // Sends focus and pause notices to every live component.
  void BroadcastApplicationFocus(bool focus);
  void BroadcastApplicationPause(bool paused);

  // Destroys every object, persistent ones included, and forgets all state (tests, shutdown).
  void Reset();

  const std::vector<GameObject*>& objects() const { return objects_; }
  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;

  // A slot holds a component's address, with the low bit set while it has not started (a pass
  // skips it), or kHole alone once it left: a pass tests one bit per slot and reads no component
  // it will not call.
  using Slot = std::uintptr_t;
  static constexpr Slot kUnstarted = 1;
  static constexpr Slot kHole = kUnstarted;
  struct UpdateList {
    std::vector<Slot> items;
    int holes = 0;
    // Lowest index of a hole: compaction leaves everything before it where it is.
    std::size_t firstHole = kNoHole;
  };
  static constexpr std::size_t kNoHole = ~std::size_t{0};

  void Register(GameObject* obj);
  void Unregister(GameObject* obj);
  void Awaken(Component* c);
  void EnableLive(Component* c);
  void DisableLive(Component* c);
  void QueueDestroy(GameObject* obj);
  void QueueDestroy(Component* c);
  void DestroyNow(GameObject* obj);
  void DestroyBatch(const std::vector<GameObject*>& roots);
  void Free(GameObject* obj);
  void RunPhase(int phase);
  template <class Call>
  void RunList(int phase, Call call);
  void Compact(int phase);

  std::vector<GameObject*> objects_;
  UpdateList lists_[3];
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponents_;
  uint32_t nextId_ = 1;
  int iterating_ = 0;
  bool resetting_ = false;
};

}  // namespace engine::runtime
