#pragma once
// On-screen stick. The component's own rectangle is the touch zone (give it a Graphic, even a
// transparent one, so pointers hit it). The background ring and the handle are child
// rectangles: background a child of the zone, handle a child of the background.
//
// Modes: Fixed keeps the ring where it is; Floating moves the ring to where the thumb lands;
// Dynamic also drags the ring along when the thumb pulls past moveThreshold radii. The axes are
// the thumb's offset from the ring centre over the ring's radius, clamped to length 1, and zero
// inside deadZone. On release the axes go to zero and the ring returns to its rest place.
// The axes are also written to the virtual axes (Horizontal/Vertical by default).

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {

class RectTransform;

class Joystick : public runtime::Component, public PointerHandler {
 public:
  enum class Mode { Fixed, Floating, Dynamic };
  enum class AxisOptions { Both, Horizontal, Vertical };

  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  Mode mode = Mode::Dynamic;
  AxisOptions axisOptions = AxisOptions::Both;
  float deadZone = 0.1f;      // fraction of the radius
  float handleRange = 1;      // how far the handle travels, in radii
  float moveThreshold = 1;    // Dynamic: ring follows beyond this many radii
  bool hideWhenIdle = false;  // Floating/Dynamic: ring hidden until touched
  bool feedVirtualAxes = true;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  int source = VirtualInput::kTouch;

  template <class V>
  void Visit(V& v) {
    v("background", background);
    v("handle", handle);
    v("mode", mode);
    v("axisOptions", axisOptions);
    v("deadZone", deadZone);
    v("handleRange", handleRange);
    v("moveThreshold", moveThreshold);
    v("hideWhenIdle", hideWhenIdle);
    v("feedVirtualAxes", feedVirtualAxes);
    v("horizontalAxisName", horizontalAxisName);
    v("verticalAxisName", verticalAxisName);
    v("source", source);
  }

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  runtime::Vec2 Direction() const { return input_; }
  bool isHeld() const { return pointerId_ >= 0; }
  // Lets go as if released (focus lost, a cut scene takes control).
  void ResetInput();

  uint32_t pointerEvents() const override { return kDown | kDrag; }
  bool UseDragThreshold() const override { return false; }
  bool ReceivesPointerEvents() const override { return isActiveAndEnabled(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Track(runtime::Vec2 screenPoint);
  void Publish();
  void RememberRest();
  runtime::Vec2 input_{};
  runtime::Vec2 restPosition_{};
  bool restKnown_ = false;
  int pointerId_ = -1;
};

}  // namespace engine::ui
