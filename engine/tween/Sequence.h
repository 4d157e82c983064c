#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween:
//
//   Tweens::NewSequence()
//       .Append(Tweens::To(...))      // after everything so far
//       .Join(Tweens::To(...))        // at the same time as the previous addition
//       .AppendInterval(0.5f)
//       .AppendCallback([this] { ... })
//       .SetLoops(2, LoopType::Yoyo);
//
// Tweens placed in a sequence are driven by it: their delay moves their start within it, they
// start (and read their start value) when the sequence reaches them, and they end with it. Build
// the sequence before its first frame; additions after it starts are refused. Its ease (Linear
// by default) is applied to the whole timeline. Incremental loops replay like Restart.

#include <utility>

#include "engine/tween/TweenHandle.h"

namespace engine::tween {

class Sequence : public TweenHandleBase<Sequence> {
 public:
  using TweenHandleBase::TweenHandleBase;

  operator TweenHandle() const { return TweenHandle(ref_); }  // NOLINT(google-explicit-constructor)

  Sequence& Append(TweenHandle tween);
  Sequence& Join(TweenHandle tween);
  Sequence& Insert(float atTime, TweenHandle tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything already added later by `seconds`.
  Sequence& PrependInterval(float seconds);

  template <class F>
  Sequence& AppendCallback(F&& f) {
    if (TweenState* s = State())
      TweenManager::Instance().AddSequenceCallback(*s, s->duration, Callback(std::forward<F>(f)));
    return *this;
  }
  template <class F>
  Sequence& InsertCallback(float atTime, F&& f) {
    if (TweenState* s = State())
      TweenManager::Instance().AddSequenceCallback(*s, atTime, Callback(std::forward<F>(f)));
    return *this;
  }

 private:
  Sequence& Add(TweenHandle tween, double at);
};

}  // namespace engine::tween
