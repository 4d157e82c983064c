#pragma once
// Every input device feeds the same virtual input: touches and the mouse become UI pointers
// (joystick, fire button, panels), keyboard and gamepad write the joystick axes and the virtual
// buttons directly. Headless runs take injected pointers and keys instead of device events, so
// tests and the autoplay bot play through exactly the path a person does.
//
// Keys: arrows/WASD move, J or Space "Fire1", K "Rocket", Escape "Cancel" (the back action),
// F11 fullscreen. Gamepad: left stick moves, A/right trigger "Fire1", B "Rocket", Start "Cancel".

#include <functional>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/ui/UIInput.h"

namespace engine::render {
class Renderer;
}

namespace engine::platform {

class InputSystem {
 public:
  static InputSystem& Instance();

  // Window runs read SDL events; the renderer maps window pixels to the reference frame.
  void AttachWindow(render::Renderer* renderer);
  void Detach();

  // Once per frame, before anything reads input.
  void Poll();

  // Headless input, in reference pixels (1920x1080, y down). A pointer pressed with InjectDown
  // is held every frame until InjectUp.
  void InjectDown(int id, runtime::Vec2 referencePixel);
  void InjectMove(int id, runtime::Vec2 referencePixel);
  void InjectUp(int id);
  void InjectKey(int sdlKeycode, bool down);

  // The back action fired this frame (Escape, gamepad Start, Android back).
  bool backPressed() const { return backPressed_; }
  // Called when the window asks to close.
  void SetQuitHandler(std::function<void()> handler) { onQuit_ = std::move(handler); }

  // Gamepad rumble when a pad is connected; nothing otherwise (and headless).
  void Rumble(float strength, int milliseconds);

  void Reset();

 private:
  struct Pointer {
    int id;
    runtime::Vec2 window;
    ui::PointerPhase phase;
    bool releaseNextFrame;
  };
  void HandleKey(int keycode, bool down);
  void UpdateKeyboardAxes();
  void SetPointer(int id, runtime::Vec2 window, ui::PointerPhase phase);

  render::Renderer* renderer_ = nullptr;
  std::vector<Pointer> pointers_;
  std::vector<ui::PointerInput> frame_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  bool backPressed_ = false;
  bool backQueued_ = false;
  void* pad_ = nullptr;  // SDL_GameController
  std::function<void()> onQuit_;
};

}  // namespace engine::platform
