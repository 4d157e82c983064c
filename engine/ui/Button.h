#pragma once
// A pressable control: onClick fires when a press that started on the button is released over
// it (a drag that a scroll view takes is not a click). Every click first calls the shared
// clickSound hook, which the game points at its button sound.

#include <functional>

#include "engine/runtime/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  static std::function<void()> clickSound;

  runtime::Event<> onClick;

  // A click from code (or the autoplay bot) with the same checks and sound as a tap.
  void Press();

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine::ui
