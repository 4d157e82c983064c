#pragma once
// The playable characters (skins); lists of character tables are indexed by this value.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class CharacterType : int32_t {
  CameraGunner = 0,
  RedGunner = 1,
  Captain = 2,
  Dezeze = 3,
  Rocker = 4,
  Badman = 5,
  SpeakerMan = 6,
  WhiteCamera = 7,
  Television = 8,
  TVMan = 9,
};

template <>
struct EnumTraits<CharacterType> {
  static constexpr std::array<std::string_view, 10> names = {
      "CameraGunner", "RedGunner",  "Captain",     "Dezeze",     "Rocker",
      "Badman",       "SpeakerMan", "WhiteCamera", "Television", "TVMan"};
};

}  // namespace game
