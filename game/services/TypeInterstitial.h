#pragma once
// Which placement asked for an interstitial; the advertising controller completes it (at once
// when no advert is shown) by calling the requesting panel's continuation.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class TypeInterstitial : int32_t {
  Ability = 0,
  Ability2 = 1,
  Pause = 2,
  Win = 3,
  Setting = 4,
  Revive = 5,
  Quit = 6,
  Lose = 7,
  MissionComplete = 8,
};

template <>
struct EnumTraits<TypeInterstitial> {
  static constexpr std::array<std::string_view, 9> names = {
      "Ability", "Ability2", "Pause", "Win", "Setting", "Revive", "Quit", "Lose", "MissionComplete"};
};

}  // namespace game
