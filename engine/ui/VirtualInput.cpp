/*
 * Gathers presses and axis values by name from up to 32 sources and turns the presses into
 * per-frame flags. SetButton edits a bit mask and latches each edge as it happens; NewFrame folds
 * the mask and latches into held, down and up, then clears the latches. Axes skip that step, so
 * GetAxis sees a new value at once.
 */
#include "engine/ui/VirtualInput.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"

namespace engine::ui {

namespace {

struct Button {
  uint32_t sources = 0;  // bit per source holding it now
  bool pressedSinceFrame = false;
  bool releasedSinceFrame = false;
  bool held = false;  // as of the last NewFrame
  bool down = false;
  bool up = false;
};

struct Axis {
  std::array<float, VirtualInput::kSourceCount> values{};
};

struct Registry {
  std::map<std::string, Button, std::less<>> buttons;
  std::map<std::string, Axis, std::less<>> axes;
};

// Built on the first call, so code running during static initialisation can already use it.
Registry& R() {
  static Registry r;
  return r;
}

bool ValidSource(int source) {
  if (source >= 0 && source < VirtualInput::kSourceCount) return true;
  runtime::Log::Warning("VirtualInput: source ", source, " is outside 0..31; ignored");
  return false;
}

template <class M>
typename M::mapped_type& Entry(M& map, std::string_view name) {
  // The map's transparent comparison finds a string_view directly; a string is built only for a
  // new name.
  auto it = map.find(name);
  if (it == map.end()) it = map.emplace(std::string(name), typename M::mapped_type{}).first;
  return it->second;
}

template <class M>
const typename M::mapped_type* Find(const M& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void VirtualInput::SetButton(std::string_view name, bool down, int source) {
  if (!ValidSource(source)) return;
  Button& b = Entry(R().buttons, name);
  bool wasHeld = b.sources != 0;
  uint32_t bit = 1u << source;
  // With sources 0 and 1 holding, the mask is 3; source 1 letting go leaves 1, so no release is
  // latched.
  b.sources = down ? (b.sources | bit) : (b.sources & ~bit);
  bool nowHeld = b.sources != 0;
  if (!wasHeld && nowHeld) b.pressedSinceFrame = true;
  if (wasHeld && !nowHeld) b.releasedSinceFrame = true;
}

bool VirtualInput::GetButton(std::string_view name) {
  const Button* b = Find(R().buttons, name);
  return b && b->held;
}

bool VirtualInput::GetButtonDown(std::string_view name) {
  const Button* b = Find(R().buttons, name);
  return b && b->down;
}

bool VirtualInput::GetButtonUp(std::string_view name) {
  const Button* b = Find(R().buttons, name);
  return b && b->up;
}

void VirtualInput::SetAxis(std::string_view name, float value, int source) {
  if (!ValidSource(source)) return;
  if (!std::isfinite(value)) value = 0;
  Entry(R().axes, name).values[source] = runtime::Mathf::Clamp(value, -1.0f, 1.0f);
}

float VirtualInput::GetAxis(std::string_view name) {
  const Axis* a = Find(R().axes, name);
  if (!a) return 0;
  float best = 0;
  for (float v : a->values) {
    // Strictly greater, so between 0.5 and -0.5 the lower source number wins.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

void VirtualInput::ReleaseSource(int source) {
  if (!ValidSource(source)) return;
  for (auto& [name, b] : R().buttons) SetButton(name, false, source);
  for (auto& [name, a] : R().axes) a.values[source] = 0;
}

void VirtualInput::NewFrame() {
  for (auto& [name, b] : R().buttons) {
    bool wasHeld = b.held;
    bool rawHeld = b.sources != 0;
    // A tap shorter than a frame is still seen as one held frame.
    bool tapped = b.pressedSinceFrame && !rawHeld;
    b.held = rawHeld || tapped;
    // A release and a new press between two frames set both latches, so down fires again although
    // the button was held before; up stays false.
    b.down = b.pressedSinceFrame && (!wasHeld || b.releasedSinceFrame);
    b.up = wasHeld && !b.held;
    b.pressedSinceFrame = false;
    // A tap's release is reported in the following frame.
    b.releasedSinceFrame = false;
  }
}

void VirtualInput::Reset() {
  R().buttons.clear();
  R().axes.clear();
}

}  // namespace engine::ui
