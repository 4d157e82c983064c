#pragma once
// How a level is won.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class FightMode : int32_t {
  Normal = 0,
  Defense = 1,
  Protect = 2,
};

template <>
struct EnumTraits<FightMode> {
  static constexpr std::array<std::string_view, 3> names = {"Normal", "Defense", "Protect"};
};

}  // namespace game
