#include "game/level/ParallaxLayer.h"

namespace game {

void ParallaxLayer::Start() {}
void ParallaxLayer::LateUpdate() {}

}  // namespace game
