#pragma once
// Registers the animation components with io::ComponentRegistry so prefabs can name them:
// SkeletonAnimation, SkeletonGraphic, Animator, HurtFlashEffect, SkeletonGhost, SkeletonGauge.
// Call once at start-up (registration is explicit; see ComponentRegistry).

namespace engine::anim {

class AnimComponents {
 public:
  static void RegisterComponents();
};

}  // namespace engine::anim
