#pragma once
// The box monster's idle state: plays its clip and makes no decision of its own; the boss
// leaves it through the idle/run toggle of its state driver or through a hit.

#include "game/enemies/behaviours/NpcBaseFMS.h"

namespace game {

class BoxiIdleFMS : public NpcBaseFMS {};

}  // namespace game
