#include "game/hero/HeroComponents.h"

namespace game {

void RegisterHeroComponents() {}

}  // namespace game
