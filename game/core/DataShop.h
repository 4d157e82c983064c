#pragma once
// The shop catalogue, saved under StaticValue::ShopData. Offers 6 to 9 are the coin packs.

#include <cstdint>
#include <vector>

#include "game/core/PackageEmpty.h"

namespace game {

class DataShop {
 public:
  static constexpr int32_t kFirstCoinPack = 6;
  static constexpr int32_t kLastCoinPack = 9;

  std::vector<PackageEmpty> listPacks;

  // First pack whose iapEnum matches, or nullptr.
  const PackageEmpty* GetElementIapById(int32_t iapEnum) const;
  PackageEmpty* GetElementIapById(int32_t iapEnum);

  bool operator==(const DataShop&) const = default;

  template <class V>
  void Visit(V& v) {
    v("listPacks", listPacks);
  }
};

}  // namespace game
