/*
 * Steps a layered state machine: a layer holds a current state and a time in units of that state's
 * length. Update moves the time on, fires the clip events it crossed, then takes at most one
 * transition per layer or calls OnStateUpdate. Parameters are shared by the layers, and
 * paramsVersion_ counts their changes so that a layer can reuse an earlier search that found no
 * transition. Behaviours and event handlers may call back in the middle of this, even to swap the
 * controller or rebind; both raise generation_, which the loops compare with a saved copy before
 * touching layer data again.
 */
#include "engine/anim/Animator.h"

#include <bit>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine::anim {

using PType = AnimatorControllerParameterType;

namespace {
constexpr int kMaxLoopsPerUpdate = 64;
constexpr float kBeforeStart = -1e-6f;  // "previous" time of a fresh state, so keys at 0 fire

const char* TypeName(PType t) {
  switch (t) {
    case PType::Float:
      return "float";
    case PType::Int:
      return "int";
    case PType::Bool:
      return "bool";
    case PType::Trigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Keys carry a kind prefix such as "param:" or "state:", so a parameter and a state with the same
// name are reported separately.
void Animator::Report(const std::string& key, const std::string& message) const {
  if (controller_) {
    controller_->ReportOnce(key, message);
  } else {
    runtime::Log::Warning("animator: ", message);
  }
}

// Passing the controller already set keeps the current states and times; use Rebind to restart it.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> c) {
  if (c == controller_) return;
  // A callback's caller may still be looping over these behaviours or reading a state of the old
  // controller, so both are kept alive until Update finishes. Moving the outer vector leaves the
  // inner lists where they were.
  if (updating_) {
    retired_.push_back(std::move(behaviours_));
    retiredControllers_.push_back(controller_);
  }
  behaviours_.clear();
  controller_ = std::move(c);
  // Raised here as well as in Rebind, because a null controller returns before Rebind and running
  // loops must still stop.
  ++generation_;
  layers_.clear();
  params_.clear();
  lengths_.clear();
  if (!controller_) return;
  const auto& layers = controller_->layers();
  layers_.resize(layers.size());
  behaviours_.resize(layers.size());
  for (size_t l = 0; l < layers.size(); ++l) {
    behaviours_[l].resize(layers[l].states.size());
    for (size_t s = 0; s < layers[l].states.size(); ++s) {
      const AnimatorState& st = layers[l].states[s];
      for (const AnimatorBehaviourDesc& desc : st.behaviours) {
        std::string error;
        std::string context = controller_->source() + ": state '" + st.name + "' " + desc.type;
        auto b = StateMachineBehaviourRegistry::Create(desc.type, desc.fields, &error, context);
        if (b) {
          behaviours_[l][s].push_back(std::move(b));
        } else {
          // A behaviour that cannot be created is reported and left out; the state runs with the
          // rest.
          controller_->ReportOnce("behaviour:" + st.name + ":" + desc.type,
                                  error.substr(error.find(": ") + 2));
        }
      }
    }
  }
  ComputeLengths();
  Rebind();
}

bool Animator::SetRuntimeAnimatorController(std::string_view resourcePath) {
  auto c = AnimatorController::Load(resourcePath);
  if (!c) return false;
  SetRuntimeAnimatorController(std::move(c));
  return true;
}

// Layer times are fractions of a length, so a state at 0.5 stays half way through when the new
// rig's clip is longer or shorter.
void Animator::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  skeletonData_ = std::move(data);
  ComputeLengths();
}

// Picks the length that Update divides by: the motion's duration in the rig, else the state's own
// length, else 1 second, so it is above zero in every case.
void Animator::ComputeLengths() {
  lengths_.clear();
  if (!controller_) return;
  for (const AnimatorControllerLayer& layer : controller_->layers()) {
    std::vector<float> lens;
    for (const AnimatorState& st : layer.states) {
      float len = 0;
      if (skeletonData_ && !st.motion.empty()) {
        if (const Animation* a = skeletonData_->FindAnimation(st.motion)) len = a->duration();
      }
      if (len <= 0) len = st.length;
      lens.push_back(len > 0 ? len : 1.0f);
    }
    lengths_.push_back(std::move(lens));
  }
}

// Drops the current states without calling OnStateExit; the next Update enters the default states.
void Animator::Rebind() {
  ++generation_;
  ++paramsVersion_;
  if (!controller_) return;
  const auto& defs = controller_->parameters();
  params_.assign(defs.size(), {});
  for (size_t i = 0; i < defs.size(); ++i)
    params_[i] = {defs[i].defaultFloat, defs[i].defaultInt, defs[i].defaultBool};
  for (LayerState& ls : layers_) ls = LayerState{};
}

// Returns the parameter's index, or -1, on which setters do nothing and getters give 0 or false. A
// missing controller is not reported. Only GetBool passes allowTrigger, so a trigger can be read
// as a bool but not written with SetBool.
int Animator::Param(std::string_view name, PType type, bool allowTrigger) const {
  if (!controller_) return -1;
  int i = controller_->FindParameter(name);
  if (i < 0) {
    Report("param:" + std::string(name), "no parameter named '" + std::string(name) + "'");
    return -1;
  }
  PType actual = controller_->parameters()[i].type;
  if (actual != type && !(allowTrigger && actual == PType::Trigger)) {
    Report("paramtype:" + std::string(name),
           "parameter '" + std::string(name) + "' is a " + TypeName(actual) + ", not a " + TypeName(type));
    return -1;
  }
  return i;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, PType::Float); i >= 0 && std::isfinite(value)) {
    // Only a changed value makes the layers search again; 0 and -0 compare equal, so that write
    // leaves the version alone.
    if (params_[i].f != value) ++paramsVersion_;
    params_[i].f = value;  // even when equal: -0 reads back as written
  }
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, PType::Int); i >= 0 && params_[i].i != value) {
    params_[i].i = value;
    ++paramsVersion_;
  }
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, PType::Bool); i >= 0 && params_[i].b != value) {
    params_[i].b = value;
    ++paramsVersion_;
  }
}
// A trigger is a bool that stays set until a transition conditioned on it is taken or it is reset.
// Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, PType::Trigger); i >= 0 && !params_[i].b) {
    params_[i].b = true;
    ++paramsVersion_;
  }
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, PType::Trigger); i >= 0 && params_[i].b) {
    params_[i].b = false;
    ++paramsVersion_;
  }
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, PType::Float);
  return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, PType::Int);
  return i >= 0 ? params_[i].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, PType::Bool, true);
  return i >= 0 && params_[i].b;
}
bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// Before the first Update a layer has no state, so this describes its default state at time 0. A
// bad layer index gives a default-built info.
AnimatorStateInfo Animator::Info(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= layerCount()) return info;
  const LayerState& ls = layers_[layer];
  const AnimatorControllerLayer& def = controller_->layers()[layer];
  int s = ls.state >= 0 ? ls.state : def.defaultState;
  const AnimatorState& st = def.states[s];
  info.shortNameHash = st.nameHash;
  info.fullPathHash = st.fullPathHash;
  info.normalizedTime = ls.state >= 0 ? ls.normalizedTime : 0;
  info.length = lengths_[layer][s];
  info.speed = st.speed;
  info.loop = st.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  return Info(layer);
}

// Only records the request, which is carried out when Update next reaches the layer; a later Play
// on the same layer replaces it. Naming the current state restarts it, with its exit and enter
// callbacks.
void Animator::Play(std::string_view stateName, float normalizedTime, int layer) {
  if (!controller_ || layer < 0 || layer >= layerCount()) return;
  int s = controller_->layers()[layer].FindState(stateName);
  if (s < 0) {
    Report("state:" + std::string(stateName), "no state named '" + std::string(stateName) + "'");
    return;
  }
  layers_[layer].pendingPlay = s;
  layers_[layer].pendingTime = std::isfinite(normalizedTime) ? normalizedTime : 0;
}

// The new state is in place before the callbacks run, so a behaviour that asks for the current
// state sees this one. The loop stops if a behaviour rebinds or swaps the controller.
void Animator::EnterState(int layer, int state, float normalizedTime) {
  LayerState& ls = layers_[layer];
  ls.state = state;
  ls.normalizedTime = normalizedTime;
  ls.fresh = true;
  const unsigned gen = generation_;
  BehaviourList& list = behaviours_[layer][state];
  for (size_t i = 0; i < list.size() && gen == generation_; ++i)
    list[i]->OnStateEnter(*this, EnteredInfo(layer), layer);
}

// Needs a layer that has a state. That state is still current while the callbacks run.
void Animator::ExitState(int layer) {
  const unsigned gen = generation_;
  BehaviourList& list = behaviours_[layer][layers_[layer].state];
  for (size_t i = 0; i < list.size() && gen == generation_; ++i)
    list[i]->OnStateExit(*this, EnteredInfo(layer), layer);
}

// Fires the events whose time lies in (prev, now], so one that falls exactly on a frame fires in
// that frame and not again in the next. A state that does not loop uses only k = 0. Time standing
// still or running backwards fires nothing.
void Animator::FireClipEvents(int layer, float prev, float now) {
  const AnimatorState& st = controller_->layers()[layer].states[layers_[layer].state];
  if (st.events.empty() || now <= prev) return;
  const unsigned gen = generation_;
  long kFirst = 0, kLast = 0;
  if (st.loop) {
    // From 0.9 to 2.3, k runs from 0 to 2: an event at 0.2 is skipped at 0.2, then fires at 1.2
    // and 2.2.
    kFirst = static_cast<long>(std::floor(std::max(prev, 0.0f)));
    kLast = static_cast<long>(std::floor(now));
    // After a very long step only the newest 64 loops fire: for loops 0 to 100, kFirst becomes 37.
    if (kLast - kFirst >= kMaxLoopsPerUpdate) kFirst = kLast - kMaxLoopsPerUpdate + 1;
  }
  // `st` stays valid if a handler swaps the controller: the old one is retired, not freed, until
  // the update ends.
  for (long k = kFirst; k <= kLast; ++k) {
    for (const AnimatorClipEvent& ev : st.events) {
      float t = static_cast<float>(k) + ev.time;
      if (t <= prev || t > now) continue;
      auto it = handlers_.find(ev.function);
      if (it == handlers_.end()) {
        Report("event:" + ev.function,
               "state '" + st.name + "' calls '" + ev.function + "', which has no handler");
        continue;
      }
      std::shared_ptr<const EventHandler> handler = it->second;  // the handler may unregister itself
      (*handler)(ev);
      if (gen != generation_) return;
    }
  }
}

// All conditions must hold, so a transition without any passes and depends on its exit time alone.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = params_[c.parameter];
    PType type = controller_->parameters()[c.parameter].type;
    float value = type == PType::Float ? v.f : static_cast<float>(v.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The integer value is compared with the threshold rounded to the nearest whole number, so
        // 2.0 matches 2.
        ok = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, float prev, float now) {
  if (!t.hasExitTime) return true;
  // An exit time of 1 or more is a single point: once passed, it stays reached for as long as the
  // state lasts.
  if (t.exitTime >= 1) return now >= t.exitTime;
  // The first k + exitTime after prev: reached once now gets there.
  float k = std::floor(prev - t.exitTime) + 1;
  // Below 1 it comes round in each loop. With exitTime 0.75, going from 1.5 to 1.8 gives k = 1 and
  // 1.75 is reached; going from 1.75 to 1.8 gives k = 2, so the same point is not counted twice.
  return k >= 0 && k + t.exitTime <= now;
}

// Returns the destination of the first transition that can be taken, any-state ones before the
// state's own, or -1. A search that finds none leaves two bit masks of the transitions whose
// conditions hold but whose exit time has not come. While state and parameters stay the same, only
// those need their exit time checked again.
int Animator::FindTransition(int layer, float prev, float now, const AnimatorStateTransition** taken) {
  const AnimatorControllerLayer& def = controller_->layers()[layer];
  LayerState& ls = layers_[layer];
  const int current = ls.state;
  const auto& any = def.anyStateTransitions;
  const auto& own = def.states[current].transitions;
  if (ls.searchedState == current && ls.searchedParams == paramsVersion_) {
    // Clearing the lowest set bit each round visits the transitions in index order, the same
    // priority as the full search.
    for (uint64_t m = ls.anyHeld; m != 0; m &= m - 1) {
      const AnimatorStateTransition& t = any[std::countr_zero(m)];
      if (ExitTimeReached(t, prev, now)) {
        *taken = &t;
        return t.destinationState;
      }
    }
    for (uint64_t m = ls.ownHeld; m != 0; m &= m - 1) {
      const AnimatorStateTransition& t = own[std::countr_zero(m)];
      if (ExitTimeReached(t, prev, now)) {
        *taken = &t;
        return t.destinationState;
      }
    }
    return -1;
  }
  uint64_t anyHeld = 0, ownHeld = 0;
  for (size_t i = 0; i < any.size(); ++i) {
    const AnimatorStateTransition& t = any[i];
    if (t.destinationState == current && !t.canTransitionToSelf) continue;
    if (!ConditionsHold(t)) continue;
    if (ExitTimeReached(t, prev, now)) {
      *taken = &t;
      return t.destinationState;
    }
    if (i < 64) anyHeld |= uint64_t{1} << i;
  }
  for (size_t i = 0; i < own.size(); ++i) {
    const AnimatorStateTransition& t = own[i];
    if (!ConditionsHold(t)) continue;
    if (ExitTimeReached(t, prev, now)) {
      *taken = &t;
      return t.destinationState;
    }
    if (i < 64) ownHeld |= uint64_t{1} << i;
  }
  // A mask has 64 bits, so with a longer list nothing is kept and the full search runs each time.
  if (any.size() <= 64 && own.size() <= 64) {
    ls.searchedState = current;
    ls.searchedParams = paramsVersion_;
    ls.anyHeld = anyHeld;
    ls.ownHeld = ownHeld;
  }
  return -1;
}

void Animator::Update(float deltaTime) {
  if (!controller_) return;
  if (updating_) {
    Report("reentrant", "Update called from inside its own update; ignored");
    return;
  }
  // A NaN here would stay in normalizedTime for good.
  if (!std::isfinite(deltaTime)) deltaTime = 0;
  updating_ = true;
  const unsigned gen = generation_;
  // Layers change only with the controller, which ends the loop.
  const int layers = layerCount();
  for (int l = 0; l < layers && gen == generation_; ++l) {
    LayerState& ls = layers_[l];
    if (ls.pendingPlay >= 0) {
      int target = ls.pendingPlay;
      ls.pendingPlay = -1;
      if (ls.state >= 0) ExitState(l);
      if (gen != generation_) break;
      EnterState(l, target, ls.pendingTime);
    } else if (ls.state < 0) {
      EnterState(l, controller_->layers()[l].defaultState, 0);
    }
    if (gen != generation_) break;

    const AnimatorState& st = controller_->layers()[l].states[ls.state];
    // A fresh state starts just before its entry time, so a key exactly there fires even when
    // deltaTime is 0.
    const float prev = ls.fresh ? ls.normalizedTime + kBeforeStart : ls.normalizedTime;
    // With deltaTime 0.1, both speeds 1 and a length of 0.5 seconds, the time grows by 0.2.
    ls.normalizedTime += deltaTime * speed * st.speed / lengths_[l][ls.state];
    ls.fresh = false;
    const float now = ls.normalizedTime;
    if (!st.events.empty()) FireClipEvents(l, prev, now);
    // The generation is tested first because ls dangles after a controller swap. Skipping ahead
    // also leaves out this layer's transitions and OnStateUpdate.
    if (gen != generation_ || ls.pendingPlay >= 0) continue;  // a Play request wins next update

    const AnimatorStateTransition* taken = nullptr;
    // The last search left no transition waiting for its exit time, so time alone cannot cause one
    // and the call is saved.
    const bool nothingCanFire =
        ls.searchedState == ls.state && ls.searchedParams == paramsVersion_ && (ls.anyHeld | ls.ownHeld) == 0;
    int target = nothingCanFire ? -1 : FindTransition(l, prev, now, &taken);
    if (target >= 0) {
      // Triggers are used up before the exit and enter callbacks, so one that a behaviour sets
      // there survives. Layers later in the loop no longer see the ones cleared here.
      for (const AnimatorCondition& c : taken->conditions) {
        if (controller_->parameters()[c.parameter].type == PType::Trigger && params_[c.parameter].b) {
          params_[c.parameter].b = false;
          ++paramsVersion_;
        }
      }
      ExitState(l);
      if (gen != generation_) break;
      // The new state starts at 0 whatever time ran past the exit point, and gets its first
      // OnStateUpdate in a later Update.
      EnterState(l, target, 0);
    } else {
      BehaviourList& list = behaviours_[l][ls.state];
      for (size_t i = 0; i < list.size() && gen == generation_; ++i)
        list[i]->OnStateUpdate(*this, EnteredInfo(l), l);
    }
  }
  updating_ = false;
  // The loops that could still refer to a replaced controller or its behaviours have ended, so
  // they can be freed.
  if (!retired_.empty() || !retiredControllers_.empty()) {
    retired_.clear();
    retiredControllers_.clear();
  }
}

// Registering replaces the function's earlier handler, and an empty handler removes it.
void Animator::RegisterEvent(std::string function, std::function<void()> handler) {
  if (!handler) return UnregisterEvent(function);
  handlers_[std::move(function)] =
      std::make_shared<const EventHandler>([h = std::move(handler)](const AnimatorClipEvent&) { h(); });
}

void Animator::RegisterEvent(std::string function, std::function<void(const AnimatorClipEvent&)> handler) {
  if (!handler) return UnregisterEvent(function);
  handlers_[std::move(function)] = std::make_shared<const EventHandler>(std::move(handler));
}

void Animator::UnregisterEvent(std::string_view function) {
  auto it = handlers_.find(std::string(function));
  if (it != handlers_.end()) handlers_.erase(it);
}

// A controller assigned from code before this runs wins over the resource path.
void Animator::Awake() {
  if (!controller.empty() && !controller_) SetRuntimeAnimatorController(std::string_view(controller));
}

// Without a valid skeleton the lengths stay on the states' own values or 1 second.
void Animator::FindSkeleton() {
  ++skeletonLookups_;
  SkeletonAnimation* sa = GetComponentInChildren<SkeletonAnimation>(true);
  if (sa && sa->valid()) SetSkeletonData(sa->skeleton().dataPtr());
}

// A skeleton on the object usually loads in its own Awake, possibly after this one: look at
// Start and once more on the first frame, then leave it (interface animators have none).
void Animator::Start() {
  if (!skeletonData_) FindSkeleton();
}

void Animator::OnEnable() {
  if (resetOnEnable_) Rebind();
  resetOnEnable_ = false;
}

// The reset waits for the next OnEnable, so states and parameters can still be read while
// disabled.
void Animator::OnDisable() {
  resetOnEnable_ = !keepAnimatorStateOnDisable;
}

void Animator::LateUpdate() {
  Update(runtime::Time::deltaTime());
}

}  // namespace engine::anim
