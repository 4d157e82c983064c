/*
 * Switches a component on and off and forwards its coroutine calls to the scheduler, with itself
 * as owner.
 */
#include "engine/runtime/Component.h"

#include "engine/runtime/CoroutineScheduler.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace engine::runtime {

Component::~Component() {
  // Keeps StayListeners() from counting a component that is gone.
  if (phases_ & kStayBit) --stayListeners_;
}

bool Component::isActiveAndEnabled() const {
  return live_;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive or destroyed object only the flag changes; the runtime is not told.
  if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (on) {
    Runtime::Instance().EnableLive(this);
  } else {
    Runtime::Instance().DisableLive(this);
  }
}

CoroutineId Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Warning("coroutine not started: ", gameObject_ ? gameObject_->name() : std::string("?"),
                 " is inactive");
    // The refused routine is destroyed with the parameter; as it starts suspended, none of its
    // body has run.
    return {};
  }
  return CoroutineScheduler::Instance().Start(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineId id) {
  CoroutineScheduler::Instance().Stop(id);
}

void Component::StopOwnCoroutines() {
  CoroutineScheduler::Instance().StopAll(this);
}

}  // namespace engine::runtime
