#pragma once
// The player's state of one gun (saved under StaticValue::GunData).

#include <cstdint>

#include "game/core/GunType.h"
#include "game/core/UnlockType.h"

namespace game {

struct GunUpgradeElement {
  GunType gunType = GunType::AK;
  UnlockType unlockType = UnlockType::None;
  int32_t gunLevel = 0;             // 0..20
  int32_t numberRequireUnlock = 0;  // rewarded adverts needed to unlock
  int32_t numberCurrentUnlock = 0;  // rewarded adverts watched so far
  int32_t numberCoinUnlock = 0;     // coin price of unlocking outright

  bool operator==(const GunUpgradeElement&) const = default;

  template <class V>
  void Visit(V& v) {
    v("gunType", gunType);
    v("unlockType", unlockType);
    v("gunLevel", gunLevel);
    v("numberRequireUnlock", numberRequireUnlock);
    v("numberCurrentUnlock", numberCurrentUnlock);
    v("numberCoinUnlock", numberCoinUnlock);
  }
};

}  // namespace game
