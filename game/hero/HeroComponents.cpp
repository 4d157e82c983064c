/*
 * Fills two registries with the hero's types, each under a text name: components in one,
 * animation-state behaviours in the other. Nothing registers itself at static initialisation, so
 * the function has to run before the names are looked up.
 */
#include "game/hero/HeroComponents.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TypewriterText.h"
#include "game/hero/AppearFMS.h"
#include "game/hero/BaseFMS.h"
#include "game/hero/BulletAKController.h"
#include "game/hero/BulletAWP.h"
#include "game/hero/BulletBase.h"
#include "game/hero/BulletBigJoe.h"
#include "game/hero/BulletCollision.h"
#include "game/hero/BulletGatlingGun.h"
#include "game/hero/BulletGun1Controller.h"
#include "game/hero/BulletPulseRifleController.h"
#include "game/hero/BulletShotGunController.h"
#include "game/hero/CollisionBulletBigJoe.h"
#include "game/hero/ControlLineAWP.h"
#include "game/hero/ControlLineLaserBullet.h"
#include "game/hero/Controller2D.h"
#include "game/hero/FlameBoxAttack.h"
#include "game/hero/HomingMissile.h"
#include "game/hero/LineController.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RocketOffFMS.h"
#include "game/hero/ShootFMS.h"
#include "game/ui/BoosterUIController.h"

namespace game {

void RegisterHeroComponents() {
  using engine::anim::StateMachineBehaviourRegistry;
  using engine::io::ComponentRegistry;
  // The type and the string are independent arguments and the compiler does not compare them. A
  // misspelt name still builds and shows up only when a lookup fails, and renaming a class without
  // its string keeps the old name in force.
  ComponentRegistry::Register<PlayerController>("PlayerController");
  ComponentRegistry::Register<Controller2D>("Controller2D");
  ComponentRegistry::Register<BulletBase>("BulletBase");
  ComponentRegistry::Register<BulletAKController>("BulletAKController");
  ComponentRegistry::Register<BulletAWP>("BulletAWP");
  ComponentRegistry::Register<BulletGatlingGun>("BulletGatlingGun");
  ComponentRegistry::Register<BulletGun1Controller>("BulletGun1Controller");
  ComponentRegistry::Register<BulletCollision>("BulletCollision");
  ComponentRegistry::Register<BulletPulseRifleController>("BulletPulseRifleController");
  ComponentRegistry::Register<BulletShotGunController>("BulletShotGunController");
  ComponentRegistry::Register<BulletBigJoe>("BulletBigJoe");
  ComponentRegistry::Register<CollisionBulletBigJoe>("CollisionBulletBigJoe");
  ComponentRegistry::Register<FlameBoxAttack>("FlameBoxAttack");
  ComponentRegistry::Register<ControlLineAWP>("ControlLineAWP");
  ComponentRegistry::Register<ControlLineLaserBullet>("ControlLineLaserBullet");
  ComponentRegistry::Register<LineController>("LineController");
  ComponentRegistry::Register<HomingMissile>("HomingMissile");
  // Included from game/ui but registered here with the hero's components, so it becomes available
  // by the same call.
  ComponentRegistry::Register<BoosterUIController>("BoosterUIController");
  // Behaviours attached to animation states go to their own registry; a name added to
  // ComponentRegistry above does not make the type known here, so a new state behaviour belongs in
  // this group.
  StateMachineBehaviourRegistry::Register<BaseFMS>("BaseFMS");
  StateMachineBehaviourRegistry::Register<ShootFMS>("ShootFMS");
  StateMachineBehaviourRegistry::Register<AppearFMS>("AppearFMS");
  StateMachineBehaviourRegistry::Register<RocketOffFMS>("RocketOffFMS");
}

}  // namespace game
