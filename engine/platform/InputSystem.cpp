/*
 * Collects window events, gamepad state and injected calls, and publishes them to the virtual
 * input and the UI once per frame. Pointers wait in a list until Poll delivers them, and their
 * phases advance only after delivery, so a press is seen for exactly one frame. Keys write their
 * virtual buttons and axes at once, while the back action is latched until the next Poll. Injected
 * pointers and keys use the same SetPointer and HandleKey as real events, and only the event loop
 * and pad sampling depend on a window.
 */
#include "engine/platform/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/VirtualInput.h"

namespace engine::platform {

using runtime::Vec2;
using ui::PointerPhase;
using ui::VirtualInput;

namespace {
constexpr int kMouseId = 1000;
constexpr float kStickDeadZone = 0.2f;

ui::ScreenMapping MappingFor(render::Renderer* r) {
  // Without a window, pointers arrive already in reference pixels, so the default mapping is used.
  if (!r || r->headless()) return ui::ScreenMapping{};
  return ui::ScreenMapping::Letterboxed({static_cast<float>(render::Renderer::kReferenceWidth),
                                         static_cast<float>(render::Renderer::kReferenceHeight)},
                                        r->viewport());
}
}  // namespace

InputSystem& InputSystem::Instance() {
  static InputSystem instance;
  return instance;
}

void InputSystem::AttachWindow(render::Renderer* renderer) {
  renderer_ = renderer;
  if (renderer_ && !renderer_->headless()) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  }
}

// The pad must be closed before its pointer is cleared. Clearing it also makes a second call
// harmless.
void InputSystem::Detach() {
  if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
  pad_ = nullptr;
  renderer_ = nullptr;
}

// Records a pointer's latest position but keeps its undelivered phase. A Down followed by motion
// before the next Poll therefore stays Down, and the UI sees the press at the newest position.
void InputSystem::SetPointer(int id, Vec2 window, PointerPhase phase) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) {
    if (phase == PointerPhase::Down) pointers_.push_back({id, window, PointerPhase::Down, false});
    return;  // motion or release of a pointer never pressed
  }
  it->window = window;
  if (phase == PointerPhase::Up) {
    // Pressed and released within one frame: the press goes out now, the release next frame.
    if (it->phase == PointerPhase::Down) {
      // For example, Poll delivers Down, then turns this flag into Up, and the following Poll
      // delivers the release.
      it->releaseNextFrame = true;
    } else {
      it->phase = PointerPhase::Up;
    }
  }
}

void InputSystem::InjectDown(int id, Vec2 p) {
  SetPointer(id, p, PointerPhase::Down);
}
void InputSystem::InjectMove(int id, Vec2 p) {
  SetPointer(id, p, PointerPhase::Held);
}
void InputSystem::InjectUp(int id) {
  // A release carries no position, so the last known one is reused. An Up never adds or removes an
  // entry, which keeps this loop valid while SetPointer edits the list's elements.
  for (Pointer& ptr : pointers_) {
    if (ptr.id == id) SetPointer(id, ptr.window, PointerPhase::Up);
  }
}
void InputSystem::InjectKey(int keycode, bool down) {
  HandleKey(keycode, down);
}

void InputSystem::HandleKey(int keycode, bool down) {
  switch (keycode) {
    case SDLK_LEFT:
    case SDLK_a:
      left_ = down;
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      right_ = down;
      break;
    case SDLK_UP:
    case SDLK_w:
      up_ = down;
      break;
    case SDLK_DOWN:
    case SDLK_s:
      down_ = down;
      break;
    case SDLK_j:
    case SDLK_SPACE:
      VirtualInput::SetButton("Fire1", down, VirtualInput::kKeyboard);
      break;
    case SDLK_k:
      VirtualInput::SetButton("Rocket", down, VirtualInput::kKeyboard);
      break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      VirtualInput::SetButton("Cancel", down, VirtualInput::kKeyboard);
      // Latched on the press alone, because Poll clears backPressed_ at its start and copies this
      // flag only after the events are drained. An injected press between two polls is kept the
      // same way.
      if (down) backQueued_ = true;
      break;
    case SDLK_F11:
      if (down && renderer_) renderer_->ToggleFullscreen();
      break;
    default:
      break;
  }
  UpdateKeyboardAxes();
}

void InputSystem::UpdateKeyboardAxes() {
  // Opposite keys cancel out: with left and right both held the axis is 1 - 1 = 0.
  VirtualInput::SetAxis("Horizontal", (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f),
                        VirtualInput::kKeyboard);
  VirtualInput::SetAxis("Vertical", (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f), VirtualInput::kKeyboard);
}

void InputSystem::Poll() {
  VirtualInput::NewFrame();
  backPressed_ = false;

  // A headless run skips the devices, but the back latch and pointer delivery further down still
  // run.
  bool window = renderer_ && !renderer_->headless();
  if (window) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          if (onQuit_) onQuit_();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // Key repeats are dropped, so holding Escape queues the back action once.
          if (!e.key.repeat) HandleKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT)
            SetPointer(kMouseId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                       PointerPhase::Down);
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT)
            SetPointer(kMouseId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                       PointerPhase::Up);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.state & SDL_BUTTON_LMASK)
            SetPointer(kMouseId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                       PointerPhase::Held);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int w = 0, h = 0;
          SDL_GetWindowSize(renderer_->window(), &w, &h);
          // SDL gives finger positions as fractions of the window, so they are scaled to the units
          // the mouse uses: 0.5 across a window 1280 wide becomes 640.
          Vec2 at{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
          auto phase = e.type == SDL_FINGERDOWN
                           ? PointerPhase::Down
                           : (e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Held);
          // SDL finger ids are 64 bits wide. The mask keeps the low 30 bits, so the result fits an
          // int and is never negative.
          SetPointer(static_cast<int>(e.tfinger.fingerId & 0x3fffffff), at, phase);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          // The first pad opened stays in use, and later ones are ignored until it is removed.
          if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          // The removal event carries a joystick instance id, unlike the added event, which
          // carries a device index. The open pad's instance id is compared so that unplugging
          // another pad leaves this one alone.
          if (pad_ && SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_)) &&
              SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_))) ==
                  e.cdevice.which) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
            pad_ = nullptr;
            // Sampling stops once pad_ is null, so the pad's last values must be let go here or a
            // held button would stay pressed.
            VirtualInput::ReleaseSource(VirtualInput::kGamepad);
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            runtime::Runtime::Instance().BroadcastApplicationFocus(false);
            runtime::Runtime::Instance().BroadcastApplicationPause(true);
            // Releases made while another window has focus may never arrive. Held pointers and
            // keys are dropped now, or the player could keep moving or firing after focus returns.
            ui::UIInput::CancelAll();
            pointers_.clear();
            left_ = right_ = up_ = down_ = false;
            VirtualInput::ReleaseSource(VirtualInput::kKeyboard);
          } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            runtime::Runtime::Instance().BroadcastApplicationPause(false);
            runtime::Runtime::Instance().BroadcastApplicationFocus(true);
          }
          break;
        default:
          break;
      }
    }
    if (pad_) {
      auto* pad = static_cast<SDL_GameController*>(pad_);
      auto axis = [&](SDL_GameControllerAxis a) {
        // The raw range is -32768 to 32767, so full negative tilt lands just below -1 and needs
        // the clamp. A raw 6000 gives about 0.18, which is inside the dead zone and reads as 0.
        float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
        return std::fabs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
      };
      VirtualInput::SetAxis("Horizontal", axis(SDL_CONTROLLER_AXIS_LEFTX), VirtualInput::kGamepad);
      // SDL's stick y grows downwards, so it is negated to match the keyboard, where up is
      // positive.
      VirtualInput::SetAxis("Vertical", -axis(SDL_CONTROLLER_AXIS_LEFTY), VirtualInput::kGamepad);
      bool fire = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) ||
                  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.3f;
      VirtualInput::SetButton("Fire1", fire, VirtualInput::kGamepad);
      VirtualInput::SetButton("Rocket", SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B),
                              VirtualInput::kGamepad);
      bool start = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START);
      // Must run before Cancel is written below: the old state tells a new press from a held
      // Start, which would otherwise queue the back action every frame.
      if (start && !VirtualInput::GetButton("Cancel")) backQueued_ = true;
      VirtualInput::SetButton("Cancel", start, VirtualInput::kGamepad);
    }
  }
  backPressed_ = backQueued_;
  backQueued_ = false;

  frame_.clear();
  for (const Pointer& p : pointers_) frame_.push_back({p.id, p.window, p.phase});
  ui::UIInput::ProcessPointers(frame_, MappingFor(renderer_));

  // Delivered: pointers that ended are gone, the rest are held next frame unless released.
  std::erase_if(pointers_, [](const Pointer& p) {
    return p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancelled;
  });
  for (Pointer& p : pointers_) {
    p.phase = p.releaseNextFrame ? PointerPhase::Up : PointerPhase::Held;
    p.releaseNextFrame = false;
  }
}

void InputSystem::Rumble(float strength, int milliseconds) {
  if (!pad_) return;
  // The clamp keeps the product within 16 bits. A strength of 0.7 gives 45874, sent to both
  // motors.
  auto s = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad_), s, s, static_cast<Uint32>(milliseconds));
}

// Also drops the quit handler and the renderer, so both must be set again before another window
// run.
void InputSystem::Reset() {
  pointers_.clear();
  frame_.clear();
  left_ = right_ = up_ = down_ = false;
  backPressed_ = backQueued_ = false;
  onQuit_ = nullptr;
  Detach();
}

}  // namespace engine::platform
