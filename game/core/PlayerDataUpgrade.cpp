/*
 * Looks up a character's upgrade element with a front-to-back scan; the mutable overload reuses
 * the const search.
 */
#include "game/core/PlayerDataUpgrade.h"

namespace game {

const PlayerUpgradeElement* PlayerDataUpgrade::GetPlayerElementData(CharacterType characterType) const {
  for (const PlayerUpgradeElement& element : listPlayerUpgrade) {
    if (element.characterType == characterType) return &element;
  }
  return nullptr;
}

PlayerUpgradeElement* PlayerDataUpgrade::GetPlayerElementData(CharacterType characterType) {
  // The cast is sound because this object is non-const here.
  return const_cast<PlayerUpgradeElement*>(
      static_cast<const PlayerDataUpgrade*>(this)->GetPlayerElementData(characterType));
}

}  // namespace game
