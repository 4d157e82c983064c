#pragma once
// Which pool parent a pooled object lives under.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class EffectType : int32_t {
  EffectForAll = 0,
  EffectForStory = 1,
};

template <>
struct EnumTraits<EffectType> {
  static constexpr std::array<std::string_view, 2> names = {"EffectForAll", "EffectForStory"};
};

}  // namespace game
