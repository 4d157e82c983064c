/*
 * Finds a character's element by scanning in list order, so the first match wins; the non-const
 * overload shares that scan through a const cast.
 */
#include "game/core/PlayerData.h"

namespace game {

const PlayerDataElement* PlayerData::GetPlayerElement(CharacterType characterType) const {
  for (const PlayerDataElement& element : listPlayerData) {
    if (element.characterType == characterType) return &element;
  }
  return nullptr;
}

PlayerDataElement* PlayerData::GetPlayerElement(CharacterType characterType) {
  return const_cast<PlayerDataElement*>(
      static_cast<const PlayerData*>(this)->GetPlayerElement(characterType));
}

}  // namespace game
