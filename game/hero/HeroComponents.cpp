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
#include "game/hero/BulletBase.h"
#include "game/hero/Controller2D.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RocketOffFMS.h"
#include "game/hero/ShootFMS.h"
#include "game/ui/BoosterUIController.h"

namespace game {

void RegisterHeroComponents() {
  using engine::anim::StateMachineBehaviourRegistry;
  using engine::io::ComponentRegistry;
  ComponentRegistry::Register<PlayerController>("PlayerController");
  ComponentRegistry::Register<Controller2D>("Controller2D");
  ComponentRegistry::Register<BulletBase>("BulletBase");
  ComponentRegistry::Register<BulletAKController>("BulletAKController");
  ComponentRegistry::Register<BoosterUIController>("BoosterUIController");
  StateMachineBehaviourRegistry::Register<BaseFMS>("BaseFMS");
  StateMachineBehaviourRegistry::Register<ShootFMS>("ShootFMS");
  StateMachineBehaviourRegistry::Register<AppearFMS>("AppearFMS");
  StateMachineBehaviourRegistry::Register<RocketOffFMS>("RocketOffFMS");
}

}  // namespace game
