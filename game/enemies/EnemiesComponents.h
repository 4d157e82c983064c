#pragma once
// Registers the enemy components (for prefabs) and the enemies' animation-state behaviours (for
// controller assets). Safe to call more than once.

namespace game {

void RegisterEnemiesComponents();

}  // namespace game
