#pragma once
// The game's three scenes: the boot scene (global manager, services, loading screen), the home
// scene and the play scene.

#include <functional>

namespace game {

// `afterManagerWakes` runs in the boot scene once the global manager has loaded or created the
// saved state and before the loading screen decides where the run starts (launch options).
void RegisterGameScenes(std::function<void()> afterManagerWakes);

}  // namespace game
