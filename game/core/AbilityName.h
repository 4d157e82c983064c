#pragma once
// The in-level abilities, in the order of the ability table's items.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class AbilityName : int32_t {
  MultilShot = 0,
  DoubleBullet = 1,
  AttackDmgBoost = 2,
  AttackSpeedBoost = 3,
  HealthRegen = 4,
  HealthBoost = 5,
};

template <>
struct EnumTraits<AbilityName> {
  static constexpr std::array<std::string_view, 6> names = {
      "MultilShot", "DoubleBullet", "AttackDmgBoost", "AttackSpeedBoost", "HealthRegen", "HealthBoost"};
};

}  // namespace game
