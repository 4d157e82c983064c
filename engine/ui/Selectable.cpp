/*
 * Derives the control's state from a press flag and interactability, then moves a stored tint and
 * scale towards that state's look. Pointer handlers only set or clear the flag; the visible change
 * comes from Update, which eases a fraction each frame, or from SnapFeedback, which jumps there.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

using runtime::Color;

bool Selectable::IsInteractable() const {
  return interactable && groups_.Interactable(*this);
}

Selectable::State Selectable::currentState() const {
  // Disabled wins over a held press, so a control switched off mid-press stops looking pressed at
  // once.
  if (!IsInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData& /*e*/) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData& /*e*/) {
  pressed_ = false;
}

void Selectable::Awake() {
  SnapFeedback();
}

void Selectable::OnDisable() {
  pressed_ = false;
  // Children (a target graphic among them) are already gone when the object is destroyed.
  if (!gameObject().IsDestroyed()) SnapFeedback();
}

void Selectable::Update() {
  float dt = runtime::Time::unscaledDeltaTime();
  // A fraction of the remaining distance, so easing slows as it nears the target: with dt 0.016
  // and fadeDuration 0.08, t is 0.2 and a press takes scale 1 to 0.984, then 0.9712.
  float t = fadeDuration > 0 ? runtime::Mathf::Clamp01(dt / fadeDuration) : 1.0f;
  ApplyFeedback(t);
}

void Selectable::SnapFeedback() {
  ApplyFeedback(1);
}

void Selectable::ApplyFeedback(float t) {
  State s = currentState();
  bool tint = transition == Transition::ColorTint || transition == Transition::ColorTintAndScale;
  bool scale = transition == Transition::Scale || transition == Transition::ColorTintAndScale;
  Color targetTint = Color::White();
  float targetScale = 1;
  if (tint)
    targetTint = s == State::Pressed ? pressedColor : (s == State::Disabled ? disabledColor : normalColor);
  if (scale && s == State::Pressed) targetScale = pressedScale;
  tint_ = Color::Lerp(tint_, targetTint, t);
  scale_ = scale_ + (targetScale - scale_) * t;
  // A failed graphic search is not repeated until the hierarchy version moves on.
  const uint64_t version = runtime::GameObject::HierarchyVersion();
  // Found lazily: the graphic is often added after the control.
  if (!targetGraphic && noGraphicVersion_ != version) {
    targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic) noGraphicVersion_ = version;
  }
  if (targetGraphic && !targetGraphic->IsDestroyed()) targetGraphic->SetStateTint(tint_);
  if (rectVersion_ != version) {
    rectVersion_ = version;
    rect_ = GetComponent<RectTransform>();
  }
  if (rect_) rect_->SetFeedbackScale({scale_, scale_});
}

}  // namespace engine::ui
