#pragma once
// Whether a gun or character is owned (None) or still locked.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class UnlockType : int32_t {
  None = 0,
  Lock = 1,
};

template <>
struct EnumTraits<UnlockType> {
  static constexpr std::array<std::string_view, 2> names = {"None", "Lock"};
};

}  // namespace game
