#include "game/enemies/EnemiesComponents.h"

namespace game {

void RegisterEnemiesComponents() {}

}  // namespace game
