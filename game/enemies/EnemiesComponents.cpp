/*
 * Binds string names to C++ types in two registries, so that objects and animation states
 * described in data can be created by name. One function does the work: the first two groups go to
 * the component registry, the last to the registry of animator state behaviours. The calls do not
 * use one another's results.
 */
#include "game/enemies/EnemiesComponents.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/core/DisableWithTime.h"
#include "game/enemies/BoxAttackEnemy.h"
#include "game/enemies/behaviours/NpcAttack1FMS.h"
#include "game/enemies/behaviours/NpcAttack2FMS.h"
#include "game/enemies/behaviours/NpcBaseFMS.h"
#include "game/enemies/behaviours/NpcDeadFMS.h"
#include "game/enemies/behaviours/NpcHitFMS.h"
#include "game/enemies/behaviours/NpcIdleFMS.h"
#include "game/enemies/behaviours/NpcJumpFMS.h"
#include "game/enemies/behaviours/NpcRunFMS.h"
#include "game/enemies/behaviours/NpcSpawnFMS.h"
#include "game/enemies/creeps/BombController.h"
#include "game/enemies/creeps/CaptainFiddleController.h"
#include "game/enemies/creeps/DroneController.h"
#include "game/enemies/creeps/GreenController.h"
#include "game/enemies/creeps/JuanController.h"
#include "game/enemies/creeps/JumboJoshController.h"
#include "game/enemies/creeps/ToiletManController.h"
#include "game/enemies/projectiles/BombExplosion.h"
#include "game/enemies/projectiles/BombLandingMark.h"
#include "game/enemies/projectiles/BulletBombController.h"
#include "game/enemies/projectiles/BulletBombTest.h"
#include "game/enemies/projectiles/BulletDrone.h"
#include "game/enemies/projectiles/BulletGreen.h"
#include "game/enemies/projectiles/BulletJuanController.h"
#include "game/enemies/projectiles/SpiderRocketExplosion.h"

namespace game {

void RegisterEnemiesComponents() {
  using engine::anim::StateMachineBehaviourRegistry;
  using engine::io::ComponentRegistry;

  // The string is the lookup key and is independent of the template argument: a mismatched pair
  // still compiles and binds the name to the wrong type. When a class is renamed, data that uses
  // the old name needs the string left as it was.
  ComponentRegistry::Register<JumboJoshController>("JumboJoshController");
  ComponentRegistry::Register<ToiletManController>("ToiletManController");
  ComponentRegistry::Register<JuanController>("JuanController");
  ComponentRegistry::Register<GreenController>("GreenController");
  ComponentRegistry::Register<CaptainFiddleController>("CaptainFiddleController");
  ComponentRegistry::Register<DroneController>("DroneController");
  ComponentRegistry::Register<BombController>("BombController");
  ComponentRegistry::Register<BombLandingMark>("BombLandingMark");
  // Its Visit exposes size and offset, which Awake uses when it has to build the trigger box
  // itself.
  ComponentRegistry::Register<BoxAttackEnemy>("BoxAttackEnemy");
  ComponentRegistry::Register<NpcAttack2FMS>("NpcAttack2FMS");

  ComponentRegistry::Register<BulletJuanController>("BulletJuanController");
  ComponentRegistry::Register<BulletDrone>("BulletDrone");
  ComponentRegistry::Register<BulletGreen>("BulletGreen");
  ComponentRegistry::Register<BulletBombController>("BulletBombController");
  ComponentRegistry::Register<BombExplosion>("BombExplosion");
  ComponentRegistry::Register<SpiderRocketExplosion>("SpiderRocketExplosion");
  ComponentRegistry::Register<BulletBombTest>("BulletBombTest");
  // Declared under game/core, but its name is bound in this list along with the enemy types.
  ComponentRegistry::Register<DisableWithTime>("DisableWithTime");

  // These types receive animator state callbacks such as OnStateEnter and OnStateExit, with the
  // Animator passed in, rather than the component lifecycle.
  StateMachineBehaviourRegistry::Register<NpcBaseFMS>("NpcBaseFMS");
  StateMachineBehaviourRegistry::Register<NpcSpawnFMS>("NpcSpawnFMS");
  StateMachineBehaviourRegistry::Register<NpcIdleFMS>("NpcIdleFMS");
  StateMachineBehaviourRegistry::Register<NpcRunFMS>("NpcRunFMS");
  StateMachineBehaviourRegistry::Register<NpcJumpFMS>("NpcJumpFMS");
  StateMachineBehaviourRegistry::Register<NpcAttack1FMS>("NpcAttack1FMS");
  StateMachineBehaviourRegistry::Register<NpcHitFMS>("NpcHitFMS");
  StateMachineBehaviourRegistry::Register<NpcDeadFMS>("NpcDeadFMS");
}

}  // namespace game
