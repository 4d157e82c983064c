#pragma once
// A view that scrolls its content rectangle inside a viewport by dragging, with inertia after
// release (the speed keeps decelerationRate of itself per second) and Elastic (springs back past
// the edges), Clamped or Unrestricted edges. Put a RectMask on the viewport to clip the content.
// Runs in real time by default, so views keep scrolling while the game is paused.

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public runtime::Component, public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // this object's rectangle when null
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;
  bool useUnscaledTime = true;
  runtime::Event<runtime::Vec2> onValueChanged;  // normalizedPosition

  template <class V>
  void Visit(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("useUnscaledTime", useUnscaledTime);
  }

  runtime::Vec2 velocity() const { return velocity_; }
  void SetVelocity(runtime::Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 0..1 per axis: 0 shows the left or bottom edge of the content, 1 the right or top.
  runtime::Vec2 normalizedPosition();
  void SetNormalizedPosition(runtime::Vec2 p);

  uint32_t pointerEvents() const override { return kDrag; }
  bool ReceivesPointerEvents() const override { return isActiveAndEnabled(); }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void LateUpdate() override;

 private:
  RectTransform* View();
  // Content bounds and the viewport rectangle, both in the viewport's local space.
  bool Bounds(runtime::Rect* contentBounds, runtime::Rect* view);
  // How far the content must move (at its position plus delta) to be within the edges.
  runtime::Vec2 Offset(runtime::Vec2 delta);
  void MoveContent(runtime::Vec2 position);
  runtime::Vec2 ContentPosition();

  runtime::Vec2 velocity_{};
  runtime::Vec2 pointerStartLocal_{};
  runtime::Vec2 contentStart_{};
  runtime::Vec2 previousPosition_{};
  bool dragging_ = false;
  runtime::Vec2 lastNormalized_{-1, -1};
};

}  // namespace engine::ui
