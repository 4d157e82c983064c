#pragma once
// Chainable handle to one tween:
//
//   Tweens::To(getter, setter, 3.5f, 1.5f).SetEase(Ease::OutCubic).SetUpdate(true).OnComplete([this] { ...
//   });
//
// A handle is a slot index and a generation, so it is cheap to copy and keep. Once its tween has
// completed or been killed (and its record reused), every call on it does nothing and the
// queries report an inactive tween.
//
// Settings that shape the timeline (delay, loops, relative, From) apply only before the tween
// starts, and not to a tween already placed in a sequence.

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine::tween {

template <class Self>
class TweenHandleBase {
 public:
  TweenHandleBase() = default;
  explicit TweenHandleBase(TweenRef ref) : ref_(ref) {}

  TweenRef ref() const { return ref_; }
  bool IsActive() const { return State() != nullptr; }
  // Active, not paused and, when it has a sequence, the sequence's to drive.
  bool IsPlaying() const {
    const TweenState* s = State();
    return s && s->playing;
  }
  bool IsStarted() const {
    const TweenState* s = State();
    return s && s->startedUp;
  }
  // Seconds since the tween started, over all loops, after the delay.
  float Elapsed() const {
    const TweenState* s = State();
    return s ? static_cast<float>(s->position) : 0.0f;
  }
  float Duration(bool includeLoops = true) const {
    const TweenState* s = State();
    if (!s) return 0.0f;
    if (!includeLoops) return s->duration;
    return s->loops < 0 ? INFINITY : static_cast<float>(s->FullDuration());
  }
  int CompletedLoops() const {
    const TweenState* s = State();
    return s ? s->completedLoops : 0;
  }

  Self& SetEase(Ease ease) {
    if (TweenState* s = State()) {
      s->ease = ease;
      s->customEase.Reset();
      s->hooks &= ~TweenState::kHookEase;
    }
    return Me();
  }
  // A curve of your own: normalised time in, eased progress out (0 -> 0 and 1 -> 1 expected).
  template <class F>
  requires std::is_invocable_r_v < float, std::decay_t<F>
  &, float > Self& SetEase(F&& curve) {
    if (TweenState* s = State()) {
      s->customEase = EaseCurve(std::forward<F>(curve));
      s->hooks |= TweenState::kHookEase;
    }
    return Me();
  }
  Self& SetDelay(float seconds) {
    if (TweenState* s = Timeline()) {
      s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
      s->delayElapsed = 0;
    }
    return Me();
  }
  // loops: how many times to play, -1 forever (0 counts as 1).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (TweenState* s = Timeline()) {
      s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      s->loopType = type;
    }
    return Me();
  }
  // true: runs on unscaled time, so it moves while the game is paused with time scale 0.
  Self& SetUpdate(bool unscaledTime) {
    if (TweenState* s = State()) s->unscaled = unscaledTime;
    return Me();
  }
  // The object this tween animates, for TweenManager::Kill(target).
  Self& SetTarget(const void* target) {
    if (TweenState* s = State()) s->target = target;
    return Me();
  }
  Self& SetId(int64_t id) {
    if (TweenState* s = State()) {
      s->id = id;
      s->hasId = true;
    }
    return Me();
  }
  // The end value (or jump end, or path points) becomes an offset from the start value.
  Self& SetRelative(bool relative = true) {
    if (TweenState* s = Timeline(); s && !s->valuesReady) s->relative = relative;
    return Me();
  }
  // Plays from the given value to the current one: the target jumps to the given value now.
  // Value tweens only.
  Self& From(bool relative = false) {
    if (TweenState* s = Timeline()) {
      float from[4] = {s->end[0], s->end[1], s->end[2], s->end[3]};
      TweenManager::Instance().ApplyFrom(*s, from, relative || s->relative);
    }
    return Me();
  }

  Self& Pause() {
    if (TweenState* s = State()) s->playing = false;
    return Me();
  }
  Self& Play() {
    if (TweenState* s = State()) s->playing = true;
    return Me();
  }
  // Nested tweens are controlled by their sequence; Kill and Complete ignore them.
  void Kill(bool complete = false) {
    if (TweenState* s = State()) TweenManager::Instance().KillTween(*s, complete);
  }
  // Jumps to the end, runs OnComplete and ends the tween.
  void Complete() {
    if (TweenState* s = State()) TweenManager::Instance().CompleteTween(*s);
  }

  // Callbacks: any callable taking nothing. Small captures are stored without allocating.
  template <class F>
  Self& OnStart(F&& f) {
    if (TweenState* s = State()) s->onStart = Callback(std::forward<F>(f));
    return Me();
  }
  template <class F>
  Self& OnUpdate(F&& f) {
    if (TweenState* s = State()) {
      s->onUpdate = Callback(std::forward<F>(f));
      s->hooks |= TweenState::kHookUpdate;
    }
    return Me();
  }
  // After each loop, the last included.
  template <class F>
  Self& OnStepComplete(F&& f) {
    if (TweenState* s = State()) {
      s->onStepComplete = Callback(std::forward<F>(f));
      s->hooks |= TweenState::kHookStepComplete;
    }
    return Me();
  }
  template <class F>
  Self& OnComplete(F&& f) {
    if (TweenState* s = State()) {
      s->onComplete = Callback(std::forward<F>(f));
      s->hooks |= TweenState::kHookComplete;
    }
    return Me();
  }
  // When the tween ends for any reason, after OnComplete if it completed.
  template <class F>
  Self& OnKill(F&& f) {
    if (TweenState* s = State()) s->onKill = Callback(std::forward<F>(f));
    return Me();
  }

  bool operator==(const TweenHandleBase& o) const { return ref_ == o.ref_; }

 protected:
  TweenState* State() const { return TweenManager::Instance().Resolve(ref_); }
  // The record, if its timeline may still change.
  TweenState* Timeline() const {
    TweenState* s = State();
    return s && !s->startedUp && !s->parent ? s : nullptr;
  }
  Self& Me() { return static_cast<Self&>(*this); }

  TweenRef ref_;
};

class TweenHandle : public TweenHandleBase<TweenHandle> {
 public:
  using TweenHandleBase::TweenHandleBase;
};

}  // namespace engine::tween
