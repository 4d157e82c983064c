/*
 * Enters the boss classes of this folder into two registries under fixed names. Components go to
 * ComponentRegistry, and the box monster's animation states go to StateMachineBehaviourRegistry.
 * RegisterBossesComponents is the single entry point and calls the box monster's helper along the
 * way.
 */
#include "game/enemies/bosses/BossesComponents.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/io/ComponentRegistry.h"
#include "game/enemies/behaviours/BoxiAttackFMS.h"
#include "game/enemies/behaviours/BoxiDefenseFMS.h"
#include "game/enemies/behaviours/BoxiIdleFMS.h"
#include "game/enemies/behaviours/BoxiRunFMS.h"
#include "game/enemies/bosses/BoxiBoxAttack.h"
#include "game/enemies/bosses/BoxiBoxController.h"
#include "game/enemies/bosses/LaserShoot.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/Skill3Vevedor.h"
#include "game/enemies/bosses/SpiderTrainBoxAttack.h"
#include "game/enemies/bosses/SpiderTrainController.h"
#include "game/enemies/bosses/VedavezController.h"
#include "game/enemies/bosses/WarningFill.h"

namespace game {

namespace {

void RegisterBoxiComponents() {
  using engine::anim::StateMachineBehaviourRegistry;
  using engine::io::ComponentRegistry;
  // The string is the key the class is registered under, so renaming the class must not change it
  // while saved data still uses the old name.
  ComponentRegistry::Register<BoxiBoxController>("BoxiBoxController");
  ComponentRegistry::Register<BoxiBoxAttack>("BoxiBoxAttack");
  // State behaviours are attached to Animator states rather than game objects, hence the separate
  // registry. A new state class for this boss needs its own line here.
  StateMachineBehaviourRegistry::Register<BoxiIdleFMS>("BoxiIdleFMS");
  StateMachineBehaviourRegistry::Register<BoxiRunFMS>("BoxiRunFMS");
  StateMachineBehaviourRegistry::Register<BoxiAttackFMS>("BoxiAttackFMS");
  StateMachineBehaviourRegistry::Register<BoxiDefenseFMS>("BoxiDefenseFMS");
}

}  // namespace

void RegisterBossesComponents() {
  using engine::io::ComponentRegistry;
  // The template argument and the string are not checked against each other, so a mismatch would
  // compile and register the wrong class under that name.
  ComponentRegistry::Register<SpiderTrainController>("SpiderTrainController");
  ComponentRegistry::Register<SpiderTrainBoxAttack>("SpiderTrainBoxAttack");
  ComponentRegistry::Register<RocketWarning>("RocketWarning");
  ComponentRegistry::Register<WarningFill>("WarningFill");
  // Covers this boss's controller, its hit box and its four states.
  RegisterBoxiComponents();
  ComponentRegistry::Register<VedavezController>("VedavezController");
  ComponentRegistry::Register<Skill3Vevedor>("Skill3Vevedor");
  ComponentRegistry::Register<LaserShoot>("LaserShoot");
}

}  // namespace game
