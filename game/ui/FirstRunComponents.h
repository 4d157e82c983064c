#pragma once
// Registers the components of the first run: the opening cut scene, its tutorial and the
// speech bubble text, for prefabs to name.

namespace game {

void RegisterFirstRunComponents();

}  // namespace game
