#pragma once
// A value between minValue and maxValue shown by a fill rectangle (and an optional handle) that
// grows along the slider's direction. Pressing or dragging an interactable slider sets the value
// from the pointer; health and progress bars are sliders with interactable off.

#include "engine/runtime/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Bars should not shrink when touched; a handle graphic can still be tinted.
  Slider() { transition = Transition::ColorTint; }

  RectTransform* fillRect = nullptr;    // anchors follow the value
  RectTransform* handleRect = nullptr;  // anchored at the value
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  runtime::Event<float> onValueChanged;

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("wholeNumbers", wholeNumbers);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("value", value_);
  }

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  // 0..1 between min and max.
  float normalizedValue() const;
  void SetRange(float minValue, float maxValue);
  // Clamped (and rounded with wholeNumbers); onValueChanged when it changes and notify is true.
  void SetValue(float v, bool notify = true);
  void SetNormalizedValue(float t, bool notify = true);

  uint32_t pointerEvents() const override { return kDown | kClick | kDrag; }
  bool UseDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Awake() override;
  void Start() override { SetValue(value_, false); }  // designer values arrive after Awake

 private:
  void SetFromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
};

}  // namespace engine::ui
