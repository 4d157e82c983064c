#pragma once
// What a rewarded advert is requested for; the advertising controller calls the matching
// completion when the reward is earned.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class TypeAds : int32_t {
  None = 0,
  Revive = 1,
  GetMoreCoin = 2,
  CollectBooster = 3,
  ClaimAllAbility = 4,
  UnlockGunAds = 5,
  WatchAdsShopGetCoin = 6,
};

template <>
struct EnumTraits<TypeAds> {
  static constexpr std::array<std::string_view, 7> names = {"None",
                                                            "Revive",
                                                            "GetMoreCoin",
                                                            "CollectBooster",
                                                            "ClaimAllAbility",
                                                            "UnlockGunAds",
                                                            "WatchAdsShopGetCoin"};
};

}  // namespace game
