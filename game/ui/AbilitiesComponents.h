#pragma once
// Registers the rocket's projectiles and the ability panels' components by type name, so
// prefabs can name them.

namespace game {

void RegisterAbilitiesComponents();

}  // namespace game
