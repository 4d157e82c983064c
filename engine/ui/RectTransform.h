#pragma once
// The layout rectangle of a user-interface object, relative to the RectTransform of its parent
// object. Anchors are fractions of the parent rectangle; equal anchors pin a point, different
// anchors stretch with the parent. anchoredPosition is the pivot's offset from the anchor
// reference point (the point of the anchor rectangle at the pivot's fractions); sizeDelta is the
// size beyond the anchor rectangle.
//
// The computed rectangle lives in the object's local space with its origin at the pivot. Layout
// writes the pivot's position into the object's Transform localPosition, so rotation and scale
// of the Transform apply around the pivot and children follow. Moving the Transform directly
// (or re-parenting it with its world position kept) is adopted into anchoredPosition at the next
// layout. Layout is recomputed only where something changed: a setter here, the parent's size,
// a new parent, or a moved Transform.

#include <cstdint>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public runtime::Component {
 public:
  // A new object with a RectTransform, under parent's object (or a root when parent is null).
  static RectTransform* Create(std::string name, RectTransform* parent = nullptr);

  runtime::Vec2 anchorMin() const { return anchorMin_; }
  runtime::Vec2 anchorMax() const { return anchorMax_; }
  runtime::Vec2 pivot() const { return pivot_; }
  runtime::Vec2 anchoredPosition() const { return anchoredPosition_; }
  runtime::Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(runtime::Vec2 v);
  void SetAnchorMax(runtime::Vec2 v);
  void SetAnchors(runtime::Vec2 min, runtime::Vec2 max);
  void SetPivot(runtime::Vec2 v);
  void SetAnchoredPosition(runtime::Vec2 v);
  void SetSizeDelta(runtime::Vec2 v);

  // Edges relative to the anchor rectangle: lower-left and upper-right corners.
  runtime::Vec2 offsetMin() const;
  runtime::Vec2 offsetMax() const;
  void SetOffsetMin(runtime::Vec2 v);
  void SetOffsetMax(runtime::Vec2 v);

  // Shorthands: point anchors at `anchor` with the given size and position (pivot kept);
  // or stretch over the parent with insets from each edge.
  void SetPoint(runtime::Vec2 anchor, runtime::Vec2 size, runtime::Vec2 position = {});
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Computed layout (brought up to date on demand).
  runtime::Rect rect();  // local, origin at the pivot
  runtime::Vec2 size() { return {rect().w, rect().h}; }
  // The pivot's position in the parent's local space (what layout writes into localPosition).
  runtime::Vec2 localPosition();
  // Places the pivot at a point of the parent's local space by changing anchoredPosition.
  void SetLocalPosition(runtime::Vec2 parentLocal);

  // Visual placement on the canvas as of this frame's UI refresh (run on demand): local -> canvas
  // units (y up, origin lower-left of the canvas), with the Transform's rotation and scale.
  const runtime::Affine2& canvasFromLocal() const;
  Canvas* canvas() const;
  // Axis-aligned bounds on the canvas (this frame's refresh).
  runtime::Rect canvasBounds() const;
  // Screen point (see PointerEventData) -> local point; false when not on a canvas.
  bool ScreenPointToLocal(runtime::Vec2 screenPoint, runtime::Vec2* local) const;
  bool ContainsScreenPoint(runtime::Vec2 screenPoint) const;

  // Extra visual scale about the pivot for press feedback; not part of the Transform.
  runtime::Vec2 feedbackScale() const { return feedbackScale_; }
  void SetFeedbackScale(runtime::Vec2 s) { feedbackScale_ = s; }

  template <class V>
  void Visit(V& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    dirty_ = true;
  }

  RectTransform* parentRect() const;
  // Brings this rectangle and its ancestors up to date.
  void EnsureLayout();
  // Counts real size changes of rect(), so dependants can tell when to re-lay out.
  uint32_t rectStamp() const { return rectStamp_; }

 private:
  friend class Canvas;
  friend class UISystem;
  void MarkDirty() { dirty_ = true; }
  // Recomputes from the parent, which must be up to date.
  void UpdateLayout() { UpdateLayoutUnder(parentRect()); }
  void UpdateLayoutUnder(const RectTransform* parent);
  runtime::Vec2 AnchorReference(const runtime::Rect& parent) const;
  void SetRootSize(runtime::Vec2 size);

  runtime::Vec2 anchorMin_{0.5f, 0.5f};
  runtime::Vec2 anchorMax_{0.5f, 0.5f};
  runtime::Vec2 pivot_{0.5f, 0.5f};
  runtime::Vec2 anchoredPosition_{};
  runtime::Vec2 sizeDelta_{100, 100};
  runtime::Vec2 feedbackScale_{1, 1};

  // Layout cache.
  runtime::Rect rect_{};
  runtime::Vec2 pivotLocal_{};
  runtime::Vec2 writtenLocal_{};
  bool written_ = false;
  bool dirty_ = true;
  bool root_ = false;  // a canvas sizes it
  runtime::Vec2 rootSize_{};
  const RectTransform* lastParent_ = nullptr;
  uint32_t parentStamp_ = 0;
  uint32_t rectStamp_ = 1;

  // Refresh cache.
  runtime::Affine2 canvasFromLocal_{};
  Canvas* canvas_ = nullptr;
};

}  // namespace engine::ui
