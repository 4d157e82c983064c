#include "game/level/WallDefenseController.h"

namespace game {

void WallDefenseController::Explosion() {}

}  // namespace game
