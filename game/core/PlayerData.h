#pragma once
// The shipped character table, one element per CharacterType in type order.

#include <vector>

#include "game/core/PlayerDataElement.h"

namespace game {

class PlayerData {
 public:
  static constexpr const char* kResourcePath = "PlayerData/PlayerData";

  std::vector<PlayerDataElement> listPlayerData;

  // First element whose characterType matches, or nullptr.
  const PlayerDataElement* GetPlayerElement(CharacterType characterType) const;
  PlayerDataElement* GetPlayerElement(CharacterType characterType);

  template <class V>
  void Visit(V& v) {
    v("listPlayerData", listPlayerData);
  }
};

}  // namespace game
