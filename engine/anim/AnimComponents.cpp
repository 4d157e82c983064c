/*
 * Hands six component types to the component registry, each under a string equal to its class
 * name; nothing is kept here, and the strings are what ties stored data to the types, so changing
 * one breaks that match.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGauge.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/io/ComponentRegistry.h"

namespace engine::anim {

void AnimComponents::RegisterComponents() {
  io::ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
  io::ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
  io::ComponentRegistry::Register<Animator>("Animator");
  io::ComponentRegistry::Register<HurtFlashEffect>("HurtFlashEffect");
  io::ComponentRegistry::Register<SkeletonGhost>("SkeletonGhost");
  io::ComponentRegistry::Register<SkeletonGauge>("SkeletonGauge");
}

}  // namespace engine::anim
