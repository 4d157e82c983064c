#pragma once
// The panels that end or interrupt a level: win (reward slots with the multiplier arrow, then the
// result screen), lose, the revive offer, pause with its switches, the quit warning and the
// message shown when a level cannot be loaded. All start hidden; they are wired into the level
// controller's fields and their buttons are named so the autoplay bot can find them.

namespace game {

class GameManager;

void BuildInLevelPanelsView(GameManager& gm);

}  // namespace game
