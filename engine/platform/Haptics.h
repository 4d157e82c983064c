#pragma once
// The emphasis pulse of explosions and heavy hits: gamepad rumble on desktop, the vibrator on a
// phone build, nothing headless. Callers check the player's "Vibrate" switch first.

namespace engine::platform {

class Haptics {
 public:
  static void Emphasis();
  // Pulses asked for this run (headless runs count them, so tests can see them).
  static int pulseCount();
  static void Reset();
};

}  // namespace engine::platform
