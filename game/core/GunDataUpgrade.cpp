/*
 * Searches the per-gun state by type rather than by position; the non-const overload removes only
 * the const it added to share the scan.
 */
#include "game/core/GunDataUpgrade.h"

namespace game {

const GunUpgradeElement* GunDataUpgrade::GetGunElementData(GunType gunType) const {
  for (const GunUpgradeElement& element : listGunUpgrade) {
    if (element.gunType == gunType) return &element;
  }
  return nullptr;
}

GunUpgradeElement* GunDataUpgrade::GetGunElementData(GunType gunType) {
  return const_cast<GunUpgradeElement*>(static_cast<const GunDataUpgrade*>(this)->GetGunElementData(gunType));
}

}  // namespace game
