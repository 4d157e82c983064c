#pragma once
// Registers the hero's components and animation-state behaviours by type name, so prefabs and
// animation controllers can name them.

namespace game {

void RegisterHeroComponents();

}  // namespace game
