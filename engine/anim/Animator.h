#pragma once
// The animation state machine of an object: runs a shared AnimatorController with this
// object's own parameter values, current states and behaviour instances.
//
// Each update (the component runs one per frame after every Update, or call Update(dt)):
//   1. a pending entry starts: the default state after Rebind, a controller change or
//      re-enabling, or a Play request (OnStateExit of the old state, OnStateEnter of the new);
//   2. the state's normalised time advances by dt * speed * state speed / length and its clip
//      events in (previous, now] fire (the first update in a state includes time 0);
//   3. the first transition that holds is taken, any-state transitions first: the triggers its
//      conditions test are consumed, OnStateExit runs on the old state, OnStateEnter on the new;
//      otherwise OnStateUpdate runs on the current state.
// A state's length is the duration of the skeleton animation named by its motion when a
// skeleton is attached (as a component, the first SkeletonAnimation on its object or below),
// else its "length" from the file, else 1 second.
//
// Disabling and re-enabling restarts from the default state with default parameters, unless
// keepAnimatorStateOnDisable is set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/runtime/Component.h"

namespace engine::anim {

class Animator : public runtime::Component {
 public:
  Animator();
  ~Animator() override;

  // Designer fields. `controller` is a resource path ("Animator/Ak_Animator") loaded on Awake.
  std::string controller;
  float speed = 1;
  bool keepAnimatorStateOnDisable = false;
  template <class V>
  void Visit(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
  }

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Swaps the controller: new parameters at their defaults, new behaviour instances, and the
  // default state entered on the next update. Safe to call from a behaviour or clip event.
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  // Loads by resource path; false (controller unchanged) when it does not load.
  bool SetRuntimeAnimatorController(std::string_view resourcePath);
  // The rig whose animation durations give state lengths.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

  // Parameters. An unknown name or a mismatched type is reported once and ignored (getters
  // return 0 / false).
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;  // also reads a trigger
  bool HasParameter(std::string_view name) const;

  // Evaluates the state machine once; Update(0) applies pending entries without moving time.
  void Update(float deltaTime);
  // Parameters back to defaults; every layer re-enters its default state on the next update.
  void Rebind();
  // Enters the state on the next update at the given normalised time (re-entering it when it is
  // the current state).
  void Play(std::string_view stateName, float normalizedTime = 0, int layer = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // Clip events by function name. A state's event without a handler is reported once.
  void RegisterEvent(std::string function, std::function<void()> handler);
  void RegisterEvent(std::string function, std::function<void(const AnimatorClipEvent&)> handler);
  void UnregisterEvent(std::string_view function);

  // The first behaviour instance of type T on any state, or nullptr.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& layer : behaviours_)
      for (const auto& state : layer)
        for (const auto& b : state)
          if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;  // -1: the default state is entered on the next update
    float normalizedTime = 0;
    bool fresh = true;  // no time has passed in this state yet
    int pendingPlay = -1;
    float pendingTime = 0;
    // What the last fruitless transition search in `searchedState` found: while the parameters
    // are unchanged since, conditions give the same results, so only the transitions whose
    // conditions held (they wait on an exit time) can fire. Bit i: transition i of that list.
    int searchedState = -1;
    uint64_t searchedParams = 0;
    uint64_t anyHeld = 0, ownHeld = 0;
  };
  using BehaviourList = std::vector<std::unique_ptr<StateMachineBehaviour>>;
  using BehaviourTable = std::vector<std::vector<BehaviourList>>;  // [layer][state]

  int Param(std::string_view name, AnimatorControllerParameterType type, bool allowTrigger = false) const;
  void ComputeLengths();
  AnimatorStateInfo Info(int layer) const;
  // Info of a layer whose state is entered.
  AnimatorStateInfo EnteredInfo(int layer) const {
    const LayerState& ls = layers_[layer];
    const AnimatorState& st = controller_->layers()[layer].states[ls.state];
    AnimatorStateInfo info;
    info.shortNameHash = st.nameHash;
    info.fullPathHash = st.fullPathHash;
    info.normalizedTime = ls.normalizedTime;
    info.length = lengths_[layer][ls.state];
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
  }
  void EnterState(int layer, int state, float normalizedTime);
  void ExitState(int layer);
  void FireClipEvents(int layer, float prev, float now);
  int FindTransition(int layer, float prev, float now, const AnimatorStateTransition** taken);
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  static bool ExitTimeReached(const AnimatorStateTransition& t, float prev, float now);
  void Report(const std::string& key, const std::string& message) const;
  void FindSkeleton();

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const SkeletonData> skeletonData_;
  std::vector<ParamValue> params_;
  std::vector<LayerState> layers_;
  std::vector<std::vector<float>> lengths_;
  BehaviourTable behaviours_;
  // Swapped out mid-update; freed when it ends (the update still reads the old states).
  std::vector<BehaviourTable> retired_;
  std::vector<std::shared_ptr<const AnimatorController>> retiredControllers_;
  // Shared, so firing one holds it alive through a call that unregisters or replaces it without
  // copying the callable (a copy allocates once the captures outgrow std::function's buffer).
  using EventHandler = std::function<void(const AnimatorClipEvent&)>;
  std::unordered_map<std::string, std::shared_ptr<const EventHandler>> handlers_;
  unsigned generation_ = 0;     // bumps on controller change and Rebind: stale work stops
  uint64_t paramsVersion_ = 0;  // bumps whenever a parameter value changes
  bool updating_ = false;
  bool resetOnEnable_ = false;
  int skeletonLookups_ = 0;
};

}  // namespace engine::anim
