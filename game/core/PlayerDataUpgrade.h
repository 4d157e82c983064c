#pragma once
// Per-character player state: the shipped template (PlayerData/PlayerDataUpgrade) and the saved
// copy. One element per CharacterType in type order; readers index it by the type's value.

#include <vector>

#include "game/core/PlayerUpgradeElement.h"

namespace game {

class PlayerDataUpgrade {
 public:
  static constexpr const char* kResourcePath = "PlayerData/PlayerDataUpgrade";

  std::vector<PlayerUpgradeElement> listPlayerUpgrade;

  // First element whose characterType matches, or nullptr.
  const PlayerUpgradeElement* GetPlayerElementData(CharacterType characterType) const;
  PlayerUpgradeElement* GetPlayerElementData(CharacterType characterType);

  bool operator==(const PlayerDataUpgrade&) const = default;

  template <class V>
  void Visit(V& v) {
    v("listPlayerUpgrade", listPlayerUpgrade);
  }
};

}  // namespace game
