#pragma once
// Registers every game component type that prefabs name, once at start-up, before the boot scene
// builds anything from data.

namespace game {

void RegisterGameComponents();

}  // namespace game
