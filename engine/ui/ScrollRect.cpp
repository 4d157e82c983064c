/*
 * Moves a content rectangle behind a view by drag, inertia and edge handling. The drag handlers
 * place the content directly from the pointer, while LateUpdate measures the drag speed, continues
 * the motion after release, springs or clamps the content back and reports changes. Both rely on
 * Offset, which gives the correction that would bring the content back to the view's edges, and on
 * MoveContent, which leaves disabled axes alone. velocity_ is in canvas units per second and
 * carries the motion from frame to frame.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

using runtime::Rect;
using runtime::Vec2;

namespace {

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// Critically damped approach to target, as springs in interfaces usually move.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A polynomial approximation of exp(-x), which stays stable for long frames.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or passed the target from either side; snapping there prevents
  // oscillation and leaves the velocity at 0.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

// Drag beyond an edge moves the content less and less, never more than one view size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // An overshoot of 100 on a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         runtime::Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::View() {
  return viewport ? viewport : GetComponent<RectTransform>();
}

Vec2 ScrollRect::ContentPosition() {
  return content ? content->anchoredPosition() : Vec2{};
}

void ScrollRect::MoveContent(Vec2 position) {
  if (!content) return;
  Vec2 cur = content->anchoredPosition();
  if (!horizontal) position.x = cur.x;
  if (!vertical) position.y = cur.y;
  if (!(position == cur)) content->SetAnchoredPosition(position);
}

bool ScrollRect::Bounds(Rect* contentBounds, Rect* view) {
  RectTransform* v = View();
  if (!content || !v) return false;
  *view = v->rect();
  Rect c = content->rect();
  Vec2 at = content->localPosition();  // content is a child of the viewport
  Rect b{at.x + c.x, at.y + c.y, c.w, c.h};
  // Content smaller than the view behaves as if view-sized around its pivot.
  Vec2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = axis == 0 ? view->w - b.w : view->h - b.h;
    if (excess <= 0) continue;
    if (axis == 0) {
      // Padding is split by the pivot so the pivot point stays put. On the y axis, content 60 high
      // in a view of 100 with pivot 1 gains all 40 below, so it stays at the top.
      b.x -= excess * pivot.x;
      b.w += excess;
    } else {
      b.y -= excess * pivot.y;
      b.h += excess;
    }
  }
  *contentBounds = b;
  return true;
}

// Correction needed after the content has moved by delta; zero where it still covers the view. If
// its lower edge would sit 10 above the view's, the result is -10.
Vec2 ScrollRect::Offset(Vec2 delta) {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Rect c, v;
  if (!Bounds(&c, &v)) return offset;
  Vec2 min{c.x + delta.x, c.y + delta.y};
  Vec2 max{min.x + c.w, min.y + c.h};
  Vec2 vmin{v.x, v.y}, vmax{v.x + v.w, v.y + v.h};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    // Bounds makes the content at least view-sized, so both edges cannot be short at once and one
    // correction is enough.
    if (At(min, axis) > At(vmin, axis))
      At(offset, axis) = At(vmin, axis) - At(min, axis);
    else if (At(max, axis) < At(vmax, axis))
      At(offset, axis) = At(vmax, axis) - At(max, axis);
  }
  return offset;
}

Vec2 ScrollRect::normalizedPosition() {
  Rect c, v;
  if (!Bounds(&c, &v)) return {};
  Vec2 out{};
  for (int axis = 0; axis < 2; ++axis) {
    float range = axis == 0 ? c.w - v.w : c.h - v.h;
    float t = axis == 0 ? (v.x - c.x) : (v.y - c.y);
    // Content 300 wide in a view of 100, starting 50 left of it, gives 50 / 200 = 0.25. With no
    // room to scroll the result is 0.5.
    At(out, axis) = range > 0 ? t / range : 0.5f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Rect c, v;
  if (!Bounds(&c, &v) || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Vec2 pos = ContentPosition();
  for (int axis = 0; axis < 2; ++axis) {
    float range = axis == 0 ? c.w - v.w : c.h - v.h;
    if (range <= 0) continue;
    float want = At(p, axis) * range;  // distance of the view's min edge from the content's
    float now = axis == 0 ? (v.x - c.x) : (v.y - c.y);
    // Showing a later part moves the content the other way: in that example, going to 0.75 wants
    // 150 against 50 now, so x drops by 100.
    At(pos, axis) -= want - now;
  }
  MoveContent(pos);
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* v = View();
  // From the press, so the distance that crossed the drag threshold is not lost.
  if (!v || !v->ScreenPointToLocal(e.pressPosition, &pointerStartLocal_)) return;
  contentStart_ = ContentPosition();
  previousPosition_ = contentStart_;
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_) return;
  RectTransform* v = View();
  Vec2 local;
  if (!v || !v->ScreenPointToLocal(e.position, &local)) return;
  // Worked out from the start of the drag, not the last event, so rounding and edge corrections do
  // not add up.
  Vec2 position = contentStart_ + (local - pointerStartLocal_);
  Vec2 offset = Offset(position - ContentPosition());
  // This alone pins clamped content to the edge. Elastic content then gets part of the overshoot
  // back, since offset points inwards and its damped form is subtracted.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect view = v->rect();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.w);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.h);
  }
  MoveContent(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = useUnscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  // A paused clock stops here, which also avoids dividing by zero below.
  if (!(dt > 0)) return;
  Vec2 offset = Offset({});
  if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
    Vec2 pos = ContentPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal : vertical)) {
        At(velocity_, axis) = 0;
        continue;
      }
      float& v = At(velocity_, axis);
      // The spring has priority over inertia and also runs with inertia off, so content let go
      // past an edge returns.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        At(pos, axis) = SmoothDamp(At(pos, axis), At(pos, axis) + At(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: with 0.1, a speed
        // of 1000 is 100 after one second.
        v *= std::pow(runtime::Mathf::Clamp01(decelerationRate), dt);
        if (std::fabs(v) < 1) v = 0;
        At(pos, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checks the position about to be set, and stops the speed on an axis that hit its edge.
      Vec2 fix = Offset(pos - ContentPosition());
      pos += fix;
      if (fix.x != 0) velocity_.x = 0;
      if (fix.y != 0) velocity_.y = 0;
    }
    MoveContent(pos);
  }
  if (dragging_ && inertia) {
    // Must run before previousPosition_ is updated. Blending over several frames smooths the
    // release speed; at dt 0.02 the newest sample weighs 0.2.
    Vec2 fresh = (ContentPosition() - previousPosition_) / dt;
    velocity_ = Vec2::Lerp(velocity_, fresh, runtime::Mathf::Clamp01(dt * 10));
  }
  previousPosition_ = ContentPosition();
  Vec2 n = normalizedPosition();
  // Comparing with the last reported value also catches moves made by OnDrag and
  // SetNormalizedPosition, with at most one event per update.
  if (!(n == lastNormalized_)) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

}  // namespace engine::ui
