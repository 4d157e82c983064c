/*
 * Flips a stored flag on click and enables the graphic to match.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) {
    // Reapplied even when unchanged, in case the graphic was assigned or altered since.
    ShowGraphic();
    return;
  }
  isOn_ = on;
  // Updated before the event, so listeners see the new look.
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& /*e*/) {
  if (!IsInteractable()) return;
  if (Button::clickSound) Button::clickSound();
  SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic && !graphic->IsDestroyed()) graphic->SetEnabled(isOn_);
}

}  // namespace engine::ui
