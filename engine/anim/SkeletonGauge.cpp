/*
 * Caches the SkeletonAnimation it feeds and looks it up again when the pointer is null or its
 * target destroyed.
 */
#include "engine/anim/SkeletonGauge.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/GameObject.h"

namespace engine::anim {

void SkeletonGauge::LateUpdate() {
  if (!target_ || target_->IsDestroyed()) target_ = GetComponent<SkeletonAnimation>();
  if (target_) target_->skeleton().SetGaugeFill(fillPercent);
}

}  // namespace engine::anim
