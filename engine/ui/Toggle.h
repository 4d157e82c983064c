#pragma once
// An on/off switch flipped by a click. The checkmark graphic is enabled while on.

#include "engine/runtime/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable {
 public:
  Graphic* graphic = nullptr;  // the checkmark
  runtime::Event<bool> onValueChanged;

  template <class V>
  void Visit(V& v) {
    Selectable::Visit(v);
    v("isOn", isOn_);
    v("graphic", graphic);
  }

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes and notify is true.
  void SetIsOn(bool on, bool notify = true);

  void Awake() override;
  void Start() override { ShowGraphic(); }
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine::ui
