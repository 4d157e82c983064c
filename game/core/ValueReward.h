#pragma once
// One reward of a shop pack: an amount of coins or gems, or a character or gun to own.

#include <cstdint>

#include "game/core/RewardType.h"

namespace game {

struct ValueReward {
  RewardType typeReward = RewardType::Coin;
  int32_t valueReward = 0;  // amount, or the CharacterType / GunType value

  bool operator==(const ValueReward&) const = default;

  template <class V>
  void Visit(V& v) {
    v("typeReward", typeReward);
    v("valueReward", valueReward);
  }
};

}  // namespace game
