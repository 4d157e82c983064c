#include "game/level/LaserGate.h"

namespace game {

void LaserGate::Awake() {}
void LaserGate::Update() {}
void LaserGate::SetStateGate(LaserGateState state) {
  on_ = state == LaserGateState::OffToOn;
}
void LaserGate::OnAnimationEvent(const std::string& /*name*/) {}
void LaserGate::ApplyLook(float /*beamStrength*/) {}

}  // namespace game
