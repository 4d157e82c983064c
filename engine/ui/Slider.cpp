/*
 * Keeps one value within a range and mirrors it into the anchors of the fill and handle. Pointer
 * input becomes a 0..1 fraction in SetFromPointer, then passes through SetNormalizedValue to
 * SetValue, which limits, stores, redraws and notifies in that order.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

using runtime::Vec2;

namespace {
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
  return (d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft) ? 0 : 1;
}
}  // namespace

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return runtime::Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetRange(float minValue, float maxValue) {
  if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
  if (maxValue < minValue) std::swap(minValue, maxValue);
  minValue_ = minValue;
  maxValue_ = maxValue;
  // Pulls the current value into the new range, and notifies listeners if that changes it.
  SetValue(value_);
}

void Slider::SetValue(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = runtime::Mathf::Clamp(v, minValue_, maxValue_);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, since Start relies on it to show values loaded straight into
  // the fields. It also precedes the event, so listeners find the anchors up to date.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetNormalizedValue(float t, bool notify) {
  if (!std::isfinite(t)) return;
  SetValue(runtime::Mathf::LerpUnclamped(minValue_, maxValue_, runtime::Mathf::Clamp01(t)), notify);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  SetFromPointer(e);
}

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  // Measured across the fill's parent (the fill area) when there is one, else the slider.
  RectTransform* area = fillRect ? fillRect->parentRect() : nullptr;
  if (!area) area = GetComponent<RectTransform>();
  Vec2 local;
  if (!area || !area->ScreenPointToLocal(e.position, &local)) return;
  runtime::Rect r = area->rect();
  int axis = AxisOf(direction);
  float len = axis == 0 ? r.w : r.h;
  if (len <= 0) return;
  // With r.x -100, width 200 and local.x 50, t is 0.75, or 0.25 when reversed. Dragging past an
  // end gives t outside 0..1, which SetNormalizedValue clamps.
  float t = axis == 0 ? (local.x - r.x) / len : (local.y - r.y) / len;
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = AxisOf(direction);
  bool rev = Reversed(direction);
  // At t 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed.
  if (fillRect) {
    Vec2 mn{0, 0}, mx{1, 1};
    if (axis == 0) {
      if (rev)
        mn.x = 1 - t;
      else
        mx.x = t;
    } else {
      if (rev)
        mn.y = 1 - t;
      else
        mx.y = t;
    }
    fillRect->SetAnchors(mn, mx);
  }
  if (handleRect) {
    // Equal anchors along the axis pin the handle to a point; across it they span the parent.
    Vec2 mn{0, 0}, mx{1, 1};
    float at = rev ? 1 - t : t;
    if (axis == 0)
      mn.x = mx.x = at;
    else
      mn.y = mx.y = at;
    handleRect->SetAnchors(mn, mx);
  }
}

}  // namespace engine::ui
