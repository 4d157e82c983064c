/*
 * Finds a pack by a linear scan; the pointer leads into listPacks and is invalid once that list
 * reallocates.
 */
#include "game/core/DataShop.h"

namespace game {

const PackageEmpty* DataShop::GetElementIapById(int32_t iapEnum) const {
  for (const PackageEmpty& pack : listPacks) {
    if (pack.iapEnum == iapEnum) return &pack;
  }
  return nullptr;
}

// Reuses the const search; the cast removes only the const added here.
PackageEmpty* DataShop::GetElementIapById(int32_t iapEnum) {
  return const_cast<PackageEmpty*>(static_cast<const DataShop*>(this)->GetElementIapById(iapEnum));
}

}  // namespace game
