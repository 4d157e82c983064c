/*
 * Looks up a gun by scanning the table, so element order does not matter here; the non-const
 * overload reuses the const scan.
 */
#include "game/core/GunData.h"

namespace game {

const GunElement* GunData::GetGunElementData(GunType gunType) const {
  for (const GunElement& element : listGunElementData) {
    if (element.gunType == gunType) return &element;
  }
  return nullptr;
}

GunElement* GunData::GetGunElementData(GunType gunType) {
  return const_cast<GunElement*>(static_cast<const GunData*>(this)->GetGunElementData(gunType));
}

}  // namespace game
