/*
 * Places tweens and gaps on a sequence's timeline through two marks in its state: duration, where
 * Append adds, and lastInsertTime, where Join adds. Calls on a handle without a state change
 * nothing and still chain.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

namespace engine::tween {

Sequence& Sequence::Add(TweenHandle tween, double at) {
  TweenManager& m = TweenManager::Instance();
  TweenState* s = State();
  TweenState* child = m.Resolve(tween.ref());
  if (s && child) m.Nest(*s, *child, at);
  return *this;
}

Sequence& Sequence::Append(TweenHandle tween) {
  TweenState* s = State();
  return s ? Add(tween, s->duration) : *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
  TweenState* s = State();
  return s ? Add(tween, s->lastInsertTime) : *this;
}

Sequence& Sequence::Insert(float atTime, TweenHandle tween) {
  return Add(tween, atTime);
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenState* s = State();
  if (s && !s->startedUp && std::isfinite(seconds) && seconds > 0) {
    // The gap counts as the last addition: after 0.5 s appended at 2, Join starts at 2 and Append
    // at 2.5.
    s->lastInsertTime = s->duration;
    s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenState* s = State();
  if (s && !s->startedUp && std::isfinite(seconds) && seconds > 0) {
    for (SequenceItem& item : s->items) item.start += seconds;
    s->duration += seconds;
    // Moves with the items, so a later Join still lines up.
    s->lastInsertTime += seconds;
  }
  return *this;
}

}  // namespace engine::tween
