/*
 * Ties the ally types to the string names they are registered under. Components and animator state
 * behaviours go into two separate registries, and the sound clips are registered last through
 * AllySounds. It holds no state of its own.
 */
#include "game/ally/AllyComponents.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/ally/AIAttackFMS.h"
#include "game/ally/AIBaseFMS.h"
#include "game/ally/AIController.h"
#include "game/ally/AIIdleFMS.h"
#include "game/ally/AIRunFMS.h"
#include "game/ally/AllySounds.h"
#include "game/ally/CageRescueController.h"
#include "game/ally/TutorialDeadBox.h"
#include "game/ally/TutorialShowAI.h"

namespace game {

void RegisterAllyComponents() {
  using engine::anim::StateMachineBehaviourRegistry;
  using engine::io::ComponentRegistry;

  // The key is a plain string, separate from the C++ type, so renaming a class does not change its
  // key.
  ComponentRegistry::Register<AIController>("AIController");
  ComponentRegistry::Register<CageRescueController>("CageRescueController");
  ComponentRegistry::Register<TutorialShowAI>("TutorialShowAI");
  ComponentRegistry::Register<TutorialDeadBox>("TutorialDeadBox");

  StateMachineBehaviourRegistry::Register<AIBaseFMS>("AIBaseFMS");
  StateMachineBehaviourRegistry::Register<AIIdleFMS>("AIIdleFMS");
  StateMachineBehaviourRegistry::Register<AIRunFMS>("AIRunFMS");
  StateMachineBehaviourRegistry::Register<AIAttackFMS>("AIAttackFMS");

  AllySounds::RegisterAll();
}

}  // namespace game
