#pragma once
// An on-screen button that holds a named virtual button (VirtualInput) while a pointer presses
// it: the fire button is one, writing "Fire1". Pressed on touch (not on release), released when
// that pointer lifts wherever it is, or when the control is hidden.

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {

class VirtualButton : public Selectable {
 public:
  std::string buttonName = "Fire1";
  int source = VirtualInput::kTouch;

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("buttonName", buttonName);
    v("source", source);
  }

  bool isHeld() const { return pointerId_ >= 0; }

  uint32_t pointerEvents() const override { return kDown; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  int pointerId_ = -1;
};

}  // namespace engine::ui
