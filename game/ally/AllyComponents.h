#pragma once
// Registers the rescued allies' components, their state behaviours and their sounds.

namespace game {

void RegisterAllyComponents();

}  // namespace game
