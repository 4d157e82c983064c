/*
 * Binds the level objects' C++ types to the string names under which they can be looked up. A
 * single function does the work in two passes, first the component registry and then the
 * state-machine behaviour registry. It keeps no state of its own, so its whole effect lies in
 * those two registries.
 */
#include "game/level/ObjectsComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/level/BarrelController.h"
#include "game/level/BarrelExplosion.h"
#include "game/level/BaseBoosterFMS.h"
#include "game/level/BinGift.h"
#include "game/level/BoosterController.h"
#include "game/level/BoosterHitFMS.h"
#include "game/level/DropBoosterController.h"
#include "game/level/DropItem.h"
#include "game/level/LaserGate.h"
#include "game/level/LevelBody.h"
#include "game/level/ObstacleBase.h"
#include "game/level/ParallaxLayer.h"
#include "game/level/WallColision.h"
#include "game/level/WallDefenseController.h"
#include "game/ui/PopupText.h"

namespace game {

void RegisterObjectsComponents() {
  using engine::io::ComponentRegistry;
  // The string is the key that a lookup uses, separate from the C++ identifier. Renaming a class
  // therefore leaves its string as it is, while changing a string cuts off any data that still
  // holds the old one.
  ComponentRegistry::Register<LevelBody>("LevelBody");
  ComponentRegistry::Register<ObstacleBase>("ObstacleBase");
  ComponentRegistry::Register<BinGift>("BinGift");
  ComponentRegistry::Register<BarrelController>("BarrelController");
  ComponentRegistry::Register<BoosterController>("BoosterController");
  ComponentRegistry::Register<BarrelExplosion>("BarrelExplosion");
  ComponentRegistry::Register<LaserGate>("LaserGate");
  ComponentRegistry::Register<WallColision>("WallColision");
  ComponentRegistry::Register<WallDefenseController>("WallDefenseController");
  ComponentRegistry::Register<DropItem>("DropItem");
  ComponentRegistry::Register<DropBoosterController>("DropBoosterController");
  ComponentRegistry::Register<PopupText>("PopupText");
  ComponentRegistry::Register<ParallaxLayer>("ParallaxLayer");

  using engine::anim::StateMachineBehaviourRegistry;
  // Behaviours belong to animation states rather than to objects, so they go into their own
  // registry; the names registered above are not known to it.
  StateMachineBehaviourRegistry::Register<BaseBoosterFMS>("BaseBoosterFMS");
  StateMachineBehaviourRegistry::Register<BoosterHitFMS>("BoosterHitFMS");
}

}  // namespace game
