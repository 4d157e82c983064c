#pragma once
// The guns the hero can carry; lists of gun tables are indexed by this value.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class GunType : int32_t {
  AK = 0,
  Bizon = 1,
  Rocket = 2,
  GatlingGun = 3,
  AWP = 4,
  ElectroGun = 5,
  PulseRifle = 6,
  ShortGun = 7,
  BigJoe = 8,
  LaserGun = 9,
  FlameGun = 10,
};

template <>
struct EnumTraits<GunType> {
  static constexpr std::array<std::string_view, 11> names = {
      "AK",         "Bizon",    "Rocket", "GatlingGun", "AWP",     "ElectroGun",
      "PulseRifle", "ShortGun", "BigJoe", "LaserGun",   "FlameGun"};
};

}  // namespace game
