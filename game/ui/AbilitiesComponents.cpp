/*
 * Binds three rocket component types to the names that prefabs use for them.
 */
#include "game/ui/AbilitiesComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/hero/BulletRocketChild.h"
#include "game/hero/BulletRocketController.h"
#include "game/hero/RocketExplosion.h"

namespace game {

void RegisterAbilitiesComponents() {
  using engine::io::ComponentRegistry;
  // The string is what prefab data must match; renaming a class does not change it.
  ComponentRegistry::Register<BulletRocketController>("BulletRocketController");
  ComponentRegistry::Register<BulletRocketChild>("BulletRocketChild");
  ComponentRegistry::Register<RocketExplosion>("RocketExplosion");
}

}  // namespace game
