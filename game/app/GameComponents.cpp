/*
 * Binds component types to the names that data uses for them, partly here and partly through one
 * registration function for each area of the game, and names the wall layer.
 */
#include "game/app/GameComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "game/ally/AllyComponents.h"
#include "game/enemies/EnemiesComponents.h"
#include "game/enemies/bosses/BossesComponents.h"
#include "game/hero/HeroComponents.h"
#include "game/level/BossWarning.h"
#include "game/level/CheckPoint.h"
#include "game/level/LevelMapData.h"
#include "game/level/MapValidation.h"
#include "game/level/ObjectsComponents.h"
#include "game/ui/AbilitiesComponents.h"
#include "game/ui/FirstRunComponents.h"
#include "game/ui/MissionUIController.h"

namespace game {

using engine::io::ComponentRegistry;

void RegisterGameComponents() {
  // The map's walls and closed gates: what stops the hero's and the allies' movers.
  engine::physics::LayerMask::SetLayerName(LevelMapData::kWallLayer, "Ground");

  // The text is the key that prefabs use, separate from the C++ class name. Renaming the class
  // alone is harmless, but changing the text breaks the data that refers to it.
  ComponentRegistry::Register<LevelMapData>("LevelMapData");
  ComponentRegistry::Register<CheckPoint>("CheckPoint");
  ComponentRegistry::Register<BossWarning>("BossWarning");
  ComponentRegistry::Register<MissionUIController>("MissionUIController");
  RegisterHeroComponents();
  RegisterEnemiesComponents();
  RegisterBossesComponents();
  RegisterObjectsComponents();
  RegisterMapValidation();
  RegisterAllyComponents();
  RegisterAbilitiesComponents();
  RegisterFirstRunComponents();
}

}  // namespace game
