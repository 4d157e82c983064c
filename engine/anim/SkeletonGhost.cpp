/*
 * LateUpdate copies the public settings into the trail, then lets it capture the posed target;
 * Draw emits the stored copies. Both reach the skeleton through Target, which repeats the lookup
 * once the cached one is destroyed.
 */
#include "engine/anim/SkeletonGhost.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine::anim {

SkeletonAnimation* SkeletonGhost::Target() {
  if (!target_ || target_->IsDestroyed()) target_ = GetComponentInChildren<SkeletonAnimation>(true);
  return target_;
}

void SkeletonGhost::LateUpdate() {
  SkeletonAnimation* t = Target();
  if (!t) return;
  trail_.enabled = ghostingEnabled;
  trail_.maxGhosts = maximumGhosts;
  trail_.spawnInterval = spawnInterval;
  trail_.fadeTime = fadeTime;
  trail_.color = color;
  // Animations set since the last pose must be applied first, or the trail would capture the old
  // one.
  t->instance().PoseIfChanged();
  trail_.Update(runtime::Time::deltaTime(), t->skeleton(), t->transform().localToWorld());
}

void SkeletonGhost::OnDisable() {
  trail_.Clear();
  Drawable::OnDisable();
}

void SkeletonGhost::Draw(render::DrawContext& ctx) {
  SkeletonAnimation* t = Target();
  if (!t || trail_.count() == 0) return;
  SkeletonDrawStyle style;
  // With sortingOrder 5 the copies get 4.
  style.key = {nullptr, render::BlendMode::Alpha, t->sortingLayer, t->sortingOrder - 1};
  trail_.Draw(ctx.worldToScreen, ctx.batch, style);
}

}  // namespace engine::anim
