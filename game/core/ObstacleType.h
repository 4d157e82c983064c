#pragma once
// Shootable level objects; the first four are also the booster kinds.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class ObstacleType : int32_t {
  Fridge = 0,
  Payphone = 1,
  Electric = 2,
  HealBox = 3,
  DeathBox = 4,
  BarrelExplosion = 5,
};

template <>
struct EnumTraits<ObstacleType> {
  static constexpr std::array<std::string_view, 6> names = {"Fridge",  "Payphone", "Electric",
                                                            "HealBox", "DeathBox", "BarrelExplosion"};
};

}  // namespace game
