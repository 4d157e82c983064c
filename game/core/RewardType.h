#pragma once
// What one reward entry of a shop pack grants.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class RewardType : int32_t {
  Coin = 0,
  Gem = 1,
  Character = 2,
  Weapon = 3,
};

template <>
struct EnumTraits<RewardType> {
  static constexpr std::array<std::string_view, 4> names = {"Coin", "Gem", "Character", "Weapon"};
};

}  // namespace game
