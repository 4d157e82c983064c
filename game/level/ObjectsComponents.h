#pragma once
// Registers the level objects' components (obstacles, pickups, gates, the wall, popups) and
// their animation-state behaviours, so prefabs and controllers can name them.

namespace game {

void RegisterObjectsComponents();

}  // namespace game
