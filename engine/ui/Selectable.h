#pragma once
// Base of the controls a pointer presses (Button, Toggle, Slider, the virtual fire button).
// Shows its state on a target graphic: a colour tint, a scale about the pivot, or both, eased
// over fadeDuration seconds of real time so feedback keeps working while the game is paused.
// A control is interactable when its own flag and every CanvasGroup above it allow it.

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class Selectable : public runtime::Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint, Scale, ColorTintAndScale };
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTintAndScale;
  runtime::Color normalColor = runtime::Color::White();
  runtime::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  runtime::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;
  float fadeDuration = 0.08f;
  Graphic* targetGraphic = nullptr;  // the object's own Graphic when left empty

  template <class V>
  void Visit(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("pressedScale", pressedScale);
    v("fadeDuration", fadeDuration);
    v("targetGraphic", targetGraphic);
  }

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  State currentState() const;

  uint32_t pointerEvents() const override { return kDown | kClick; }
  bool ReceivesPointerEvents() const override { return isActiveAndEnabled(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Jumps the feedback to the current state without easing.
  void SnapFeedback();

 private:
  void ApplyFeedback(float t);
  // Lookups that can change only with the hierarchy, remembered for its version: the groups above,
  // the object's RectTransform, and a search for a Graphic that found none.
  mutable CanvasGroup::Chain groups_;
  RectTransform* rect_ = nullptr;
  uint64_t rectVersion_ = 0;
  uint64_t noGraphicVersion_ = 0;
  runtime::Color tint_ = runtime::Color::White();
  float scale_ = 1;
  bool pressed_ = false;
};

}  // namespace engine::ui
