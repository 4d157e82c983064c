#pragma once
// Which of a boss's attacks a hit box belongs to; bosses price each attack by it.

#include <cstdint>

namespace game {

enum class BoxAttackIndex : int32_t {
  BoxAttack1 = 0,
  BoxAttack2 = 1,
  BoxAttack3 = 2,
};

}  // namespace game
