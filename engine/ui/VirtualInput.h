#pragma once
// The one registry of named buttons and axes that game code reads ("Fire1", "Horizontal",
// "Vertical"). Every device feeds it: on-screen controls, keyboard, gamepad, the autoplay bot.
// Each device writes under its own source number, so one device letting go does not release a
// button another still holds: a button is held while any source holds it, and an axis reads
// the source value of largest magnitude.
//
// Buttons are read per frame. The loop calls NewFrame once, after every device has fed the
// frame and before game code runs; GetButtonDown/Up are true only in the frame of the change.
// A press and release that both happen between two NewFrame calls still show as one frame held
// (down) followed by a frame released (up).

#include <string>
#include <string_view>

namespace engine::ui {

class VirtualInput {
 public:
  enum Source : int { kKeyboard = 0, kTouch = 1, kGamepad = 2, kBot = 3, kSourceCount = 32 };

  static void SetButton(std::string_view name, bool down, int source = kTouch);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // Values are clamped to [-1, 1]; non-finite values read as 0.
  static void SetAxis(std::string_view name, float value, int source = kTouch);
  static float GetAxis(std::string_view name);

  // Releases every button and zeroes every axis of one source (focus lost, device removed).
  static void ReleaseSource(int source);

  static void NewFrame();
  static void Reset();
};

}  // namespace engine::ui
