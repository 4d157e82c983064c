#pragma once
// A character's special perk shown on the upgrade screen.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class SpecialSkin : int32_t {
  None = 0,
  X2BizonDmg = 1,
  IncreaseAkDmg = 2,
  DoubleCoin = 3,
  IncreaseFireRateAWP = 4,
  IncreaseGatlingunDmg = 5,
};

template <>
struct EnumTraits<SpecialSkin> {
  static constexpr std::array<std::string_view, 6> names = {
      "None", "X2BizonDmg", "IncreaseAkDmg", "DoubleCoin", "IncreaseFireRateAWP", "IncreaseGatlingunDmg"};
};

}  // namespace game
