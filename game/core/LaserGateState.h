#pragma once
// Switching direction of a laser gate.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class LaserGateState : int32_t {
  OffToOn = 0,
  OnToOff = 1,
};

template <>
struct EnumTraits<LaserGateState> {
  static constexpr std::array<std::string_view, 2> names = {"OffToOn", "OnToOff"};
};

}  // namespace game
