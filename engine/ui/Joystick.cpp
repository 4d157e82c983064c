#include "engine/ui/Joystick.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

using runtime::Vec2;

void Joystick::RememberRest() {
  if (restKnown_ || !background) return;
  restPosition_ = background->anchoredPosition();
  restKnown_ = true;
}

void Joystick::Start() {
  OnEnable();  // fields are usually wired after AddComponent, so look again before the first frame
}

void Joystick::OnEnable() {
  RememberRest();
  if (background && hideWhenIdle && mode != Mode::Fixed) background->gameObject().SetActive(false);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (pointerId_ >= 0 || !background) return;
  RememberRest();
  pointerId_ = e.pointerId;
  if (mode != Mode::Fixed) {
    // The ring appears under the thumb.
    auto* zone = GetComponent<RectTransform>();
    Vec2 local;
    if (zone && zone->ScreenPointToLocal(e.position, &local)) background->SetLocalPosition(local);
    background->gameObject().SetActive(true);
    background->EnsureLayout();
  }
  Track(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  Track(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  ResetInput();
}

void Joystick::OnDisable() {
  ResetInput();
}

void Joystick::ResetInput() {
  pointerId_ = -1;
  input_ = {};
  Publish();
  // The ring and handle are children, already freed when this object is being destroyed.
  if (gameObject().IsDestroyed()) return;
  if (handle) handle->SetAnchoredPosition({});
  if (background && restKnown_) background->SetAnchoredPosition(restPosition_);
  // Not while this object is switching off: the child would miss its own OnDisable.
  if (background && hideWhenIdle && mode != Mode::Fixed && gameObject().activeInHierarchy()) {
    background->gameObject().SetActive(false);
  }
}

void Joystick::Track(Vec2 screenPoint) {
  auto* zone = GetComponent<RectTransform>();
  Vec2 local;
  if (!zone || !zone->ScreenPointToLocal(screenPoint, &local)) return;
  float radius = background->rect().w * 0.5f;
  if (radius <= 0) return;
  Vec2 centre = background->localPosition();
  Vec2 raw = (local - centre) / radius;
  if (axisOptions == AxisOptions::Horizontal) raw.y = 0;
  if (axisOptions == AxisOptions::Vertical) raw.x = 0;
  float mag = raw.Length();
  if (mode == Mode::Dynamic && mag > moveThreshold) {
    // Pull the ring so the thumb sits moveThreshold radii from its centre.
    Vec2 pull = raw.Normalized() * ((mag - moveThreshold) * radius);
    background->SetLocalPosition(centre + pull);
    raw = raw.Normalized() * moveThreshold;
    mag = moveThreshold;
  }
  if (mag < deadZone) {
    input_ = {};
  } else {
    input_ = mag > 1 ? raw / mag : raw;
  }
  Vec2 clamped = mag > 1 ? raw / mag : raw;
  if (handle) handle->SetAnchoredPosition(clamped * (radius * handleRange));
  Publish();
}

void Joystick::Publish() {
  if (!feedVirtualAxes) return;
  VirtualInput::SetAxis(horizontalAxisName, input_.x, source);
  VirtualInput::SetAxis(verticalAxisName, input_.y, source);
}

}  // namespace engine::ui
