#pragma once
// The player's state of one character (saved under StaticValue::PlayerData).

#include <cstdint>

#include "game/core/CharacterType.h"
#include "game/core/UnlockType.h"

namespace game {

struct PlayerUpgradeElement {
  CharacterType characterType = CharacterType::CameraGunner;
  UnlockType unlockType = UnlockType::None;
  int32_t characterLevel = 0;  // 0..10
  int32_t levelCanUnlock = 0;  // buyable once the stored "IndexMap" is greater than this

  bool operator==(const PlayerUpgradeElement&) const = default;

  template <class V>
  void Visit(V& v) {
    v("characterType", characterType);
    v("unlockType", unlockType);
    v("characterLevel", characterLevel);
    v("levelCanUnlock", levelCanUnlock);
  }
};

}  // namespace game
