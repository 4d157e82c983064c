#pragma once
// States of the enemies' two-field state machine (also used by the obstacles). The base enemy uses
// Idle..Dead; the bosses use the rest.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/EnumTraits.h"

namespace game {

enum class EnemyState : int32_t {
  Idle = 0,
  Run = 1,
  Hit = 2,
  Attack1 = 3,
  Dead = 4,
  Attack2 = 5,
  Attack3 = 6,
  IdleToDefense = 7,
  DefenseToIdle = 8,
  Hit2 = 9,
  Jump = 10,
};

template <>
struct EnumTraits<EnemyState> {
  static constexpr std::array<std::string_view, 11> names = {
      "Idle",    "Run",           "Hit",           "Attack1", "Dead", "Attack2",
      "Attack3", "IdleToDefense", "DefenseToIdle", "Hit2",    "Jump"};
};

}  // namespace game
