#pragma once
// The entry point the platform layer feeds with pointers once per frame. Each pointer (finger or
// mouse) is routed on its own, so a thumb on the joystick and another on the fire button work at
// once. A pointer goes to the topmost interactable element under it (UISystem::Raycast) and stays
// with the handlers it pressed until it is released, wherever it moves.
//
// Pass every pointer that is down, each frame: Down on the frame it touches, Held while it stays,
// Up on release. A tracked pointer missing from a frame's list is cancelled (no click). Entries
// are handled in order, so a Down and an Up of the same pointer in one list is a tap.

#include <span>
#include <string_view>

#include "engine/runtime/Math.h"
#include "engine/ui/ScreenMapping.h"

namespace engine::runtime {
class GameObject;
}

namespace engine::ui {

class InputField;
class PointerHandler;

enum class PointerPhase { Down, Held, Up, Cancelled };

struct PointerInput {
  int id = 0;
  runtime::Vec2 position;  // window pixels, y down
  PointerPhase phase = PointerPhase::Held;
};

enum class UIKey { Backspace, Enter, Escape };

class UIInput {
 public:
  // Sets the screen (UISystem::SetScreen) and routes the pointers, refreshing the canvases first
  // when a pointer is down or arriving; with none, the refresh waits for the next query.
  static void ProcessPointers(std::span<const PointerInput> pointers, const ScreenMapping& mapping);
  // Cancels every tracked pointer (focus lost): controls let go, no clicks.
  static void CancelAll();

  // Distance in screen pixels a pointer travels before it becomes a drag (and stops being a click).
  static float dragThreshold();
  static void SetDragThreshold(float pixels);

  static int trackedPointerCount();
  // True when the pointer is tracked and went down on an interface element.
  static bool IsPointerOverUI(int pointerId);
  // The object under a screen point, or nullptr (refreshes the canvases first if needed).
  static runtime::GameObject* ObjectUnder(runtime::Vec2 screenPoint);

  // Keyboard text for the focused input field (UTF-8), and editing keys.
  static void FeedText(std::string_view utf8);
  static void FeedKey(UIKey key);
  static InputField* focusedField();
  // Focuses a field (nullptr clears; the previous field ends its edit).
  static void SetFocus(InputField* field);
  // The platform starts or stops its text entry (on-screen keyboard) from this.
  static bool wantsTextInput() { return focusedField() != nullptr; }

  static void Reset();
};

}  // namespace engine::ui
