#pragma once
// Tag of an ability stat; kept in the tables for the designers, not read by the logic.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class AbilityType : int32_t {
  attackSpeed = 0,
  baseAttackSpeed = 1,
  damage = 2,
  baseDamage = 3,
  health = 4,
  baseHealth = 5,
};

template <>
struct EnumTraits<AbilityType> {
  static constexpr std::array<std::string_view, 6> names = {"attackSpeed", "baseAttackSpeed", "damage",
                                                            "baseDamage",  "health",          "baseHealth"};
};

}  // namespace game
