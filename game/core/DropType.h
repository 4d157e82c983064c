#pragma once
// Kinds of pickups an enemy drops.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class DropType : int32_t {
  Coin = 0,
  Exp = 1,
  Gem = 2,
};

template <>
struct EnumTraits<DropType> {
  static constexpr std::array<std::string_view, 3> names = {"Coin", "Exp", "Gem"};
};

}  // namespace game
