#pragma once
// Per-gun player state: the shipped template (PlayerData/GunDataUpgrade) and the saved copy.
// One element per GunType in type order; readers index it by the type's value.

#include <vector>

#include "game/core/GunUpgradeElement.h"

namespace game {

class GunDataUpgrade {
 public:
  static constexpr const char* kResourcePath = "PlayerData/GunDataUpgrade";

  std::vector<GunUpgradeElement> listGunUpgrade;

  // First element whose gunType matches, or nullptr.
  const GunUpgradeElement* GetGunElementData(GunType gunType) const;
  GunUpgradeElement* GetGunElementData(GunType gunType);

  bool operator==(const GunDataUpgrade&) const = default;

  template <class V>
  void Visit(V& v) {
    v("listGunUpgrade", listGunUpgrade);
  }
};

}  // namespace game
