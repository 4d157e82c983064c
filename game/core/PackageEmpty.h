#pragma once
// One pack of the shop catalogue, found by its offer number.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ValueReward.h"

namespace game {

struct PackageEmpty {
  int32_t iapEnum = 0;   // the offer number
  std::string termName;  // localisation term of the title
  int32_t gemPrice = 0;  // gems the pack costs in the gem exchange
  std::string strSale;   // sale label
  std::vector<ValueReward> listValueRewards;

  bool operator==(const PackageEmpty&) const = default;

  template <class V>
  void Visit(V& v) {
    v("iapEnum", iapEnum);
    v("termName", termName);
    v("gemPrice", gemPrice);
    v("strSale", strSale);
    v("listValueRewards", listValueRewards);
  }
};

}  // namespace game
