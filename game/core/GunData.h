#pragma once
// The shipped gun table, one element per GunType in type order.

#include <vector>

#include "game/core/GunElement.h"

namespace game {

class GunData {
 public:
  static constexpr const char* kResourcePath = "PlayerData/GunData";

  std::vector<GunElement> listGunElementData;

  // First element whose gunType matches, or nullptr.
  const GunElement* GetGunElementData(GunType gunType) const;
  GunElement* GetGunElementData(GunType gunType);

  template <class V>
  void Visit(V& v) {
    v("listGunElementData", listGunElementData);
  }
};

}  // namespace game
