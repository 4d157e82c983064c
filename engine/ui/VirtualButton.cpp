/*
 * Turns one pointer's press and lift into a held named button, with the stored pointer id deciding
 * which events count.
 */
#include "engine/ui/VirtualButton.h"

namespace engine::ui {

void VirtualButton::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable() || pointerId_ >= 0) return;
  Selectable::OnPointerDown(e);
  pointerId_ = e.pointerId;
  VirtualInput::SetButton(buttonName, true, source);
}

void VirtualButton::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  Selectable::OnPointerUp(e);
  pointerId_ = -1;
  VirtualInput::SetButton(buttonName, false, source);
}

void VirtualButton::OnDisable() {
  // Only a held button writes its release, so hiding an idle control changes nothing.
  if (pointerId_ >= 0) VirtualInput::SetButton(buttonName, false, source);
  pointerId_ = -1;
  Selectable::OnDisable();
}

}  // namespace engine::ui
