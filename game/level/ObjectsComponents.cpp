#include "game/level/ObjectsComponents.h"

namespace game {

void RegisterObjectsComponents() {}

}  // namespace game
