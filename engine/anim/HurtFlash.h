#pragma once
// Hit feedback timing: `flashCount` blinks of `interval` seconds on and off. While a blink is on,
// current() is the flash colour (its alpha is the strength the drawer covers the figure with).

#include "engine/runtime/Math.h"

namespace engine::anim {

class HurtFlash {
 public:
  runtime::Color flashColor = {1, 1, 1, 0.85f};
  int flashCount = 3;
  float interval = 0.06f;

  // Starts over from the first blink.
  void Flash();
  void Stop();
  void Update(float deltaTime);
  bool active() const { return active_; }
  // The flash colour during a blink, transparent between blinks and when idle.
  runtime::Color current() const;

 private:
  float time_ = 0;
  bool active_ = false;
};

}  // namespace engine::anim
