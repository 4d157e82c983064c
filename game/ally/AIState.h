#pragma once
// What a freed ally is doing: the state shown and the state wanted (AIController).

#include <cstdint>

namespace game {

enum class AIState : int32_t { Idle = 0, Run = 1, Hit = 2, Attack = 3 };

}  // namespace game
