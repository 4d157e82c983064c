/*
 * Counts each requested pulse before passing it to the shared input system, so the count rises
 * even when no gamepad is connected.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/InputSystem.h"

namespace engine::platform {

namespace {
int gPulses = 0;
constexpr float kEmphasisStrength = 0.7f;
constexpr int kEmphasisMs = 90;
}  // namespace

void Haptics::Emphasis() {
  ++gPulses;
  InputSystem::Instance().Rumble(kEmphasisStrength, kEmphasisMs);
}

int Haptics::pulseCount() {
  return gPulses;
}
void Haptics::Reset() {
  gPulses = 0;
}

}  // namespace engine::platform
