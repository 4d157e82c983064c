#pragma once
// Registers the bosses' components with the prefab registry.

namespace game {

void RegisterBossesComponents();

}  // namespace game
