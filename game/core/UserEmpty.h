#pragma once
// The saved wallet and equipment record, stored as JSON under StaticValue::UserEmpty.

#include "game/core/CharacterType.h"
#include "game/core/GunType.h"

namespace game {

struct UserEmpty {
  float totalCoin = 0;
  float totalGem = 0;
  GunType gunTypeEquipped = GunType::AK;
  CharacterType characterEquipped = CharacterType::CameraGunner;

  bool operator==(const UserEmpty&) const = default;

  template <class V>
  void Visit(V& v) {
    v("totalCoin", totalCoin);
    v("totalGem", totalGem);
    v("gunTypeEquipped", gunTypeEquipped);
    v("characterEquipped", characterEquipped);
  }
};

}  // namespace game
