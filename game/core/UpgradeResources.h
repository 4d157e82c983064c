#pragma once
// The currency a character's level-ups are paid in.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class UpgradeResources : int32_t {
  Coin = 0,
  Gem = 1,
};

template <>
struct EnumTraits<UpgradeResources> {
  static constexpr std::array<std::string_view, 2> names = {"Coin", "Gem"};
};

}  // namespace game
