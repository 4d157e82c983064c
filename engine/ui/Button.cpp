/*
 * Pointer clicks and clicks from code share one path: the availability checks, the shared sound,
 * then onClick.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

std::function<void()> Button::clickSound;

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (clickSound) clickSound();
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
  Press();
}

}  // namespace engine::ui
