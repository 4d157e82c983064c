/*
 * Ties a SkeletonInstance to a scene object: the designer fields set it up, Update advances it,
 * and Draw brings the pose up to date before handing the skeleton to the renderer. Bones stay in
 * skeleton space; the object's transform is applied on top for positions, bounds and drawing.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine::anim {

bool SkeletonAnimation::Initialize() {
  bool ok = instance_.Initialize(skeletonDataAsset, initialSkinName, animationName, loop);
  // A negative or non-finite mix counts as 0, so -0.2 gives no cross-fade.
  instance_.state().data().defaultMix = std::isfinite(defaultMix) ? std::max(0.0f, defaultMix) : 0.0f;
  return ok;
}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
  bool ok = instance_.Initialize(std::move(data));
  instance_.state().data().defaultMix = std::isfinite(defaultMix) ? std::max(0.0f, defaultMix) : 0.0f;
  // Posed at once, so bones can be read before the first Update.
  instance_.Pose();
  return ok;
}

void SkeletonAnimation::Awake() {
  // A rig already given from code is kept.
  if (!valid() && !skeletonDataAsset.empty()) Initialize();
}

void SkeletonAnimation::Update() {
  float dt = unscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  // A timeScale of 0.5 turns a 0.02 s frame into 0.01 s; NaN or infinity counts as 1.
  instance_.Update(dt * (std::isfinite(timeScale) ? timeScale : 1.0f));
}

runtime::Vec2 SkeletonAnimation::SkeletonToWorld(runtime::Vec2 p) const {
  return transform().TransformPoint(p);
}

runtime::Vec2 SkeletonAnimation::WorldToSkeleton(runtime::Vec2 p) const {
  return transform().InverseTransformPoint(p);
}

runtime::Vec2 SkeletonAnimation::BoneWorldPosition(std::string_view bone) {
  Bone* b = skeleton().FindBone(bone);
  return b ? SkeletonToWorld(b->worldPosition()) : transform().position();
}

bool SkeletonAnimation::GetBounds(runtime::Rect& out) const {
  const Skeleton& sk = instance_.skeleton();
  const runtime::Affine2& m = transform().localToWorld();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  float scale = 0;
  for (const Bone& b : sk.bones()) {
    runtime::Vec2 p = m.Apply(b.worldPosition());
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    scale = std::max(scale, std::max(b.worldScaleX(), b.worldScaleY()));
  }
  // Without bones the start values remain, 1e30 against -1e30.
  if (minX > maxX) return false;
  // Limits how far the object's matrix can stretch a box along either world axis. Reach 10, bone
  // scale 1.5 and an unrotated object scale of 2 give a margin of 30.
  float objectScale = std::max(std::fabs(m.a) + std::fabs(m.c), std::fabs(m.b) + std::fabs(m.d));
  float margin = instance_.attachmentReach() * scale * objectScale;
  out = {minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin};
  return true;
}

void SkeletonAnimation::Draw(render::DrawContext& ctx) {
  if (!visible) return;
  instance_.PoseIfChanged();
  SkeletonDrawStyle style;
  style.key = Key(nullptr, render::BlendMode::Alpha);
  style.tint = color;
  style.flash = flash_;
  SkeletonRenderer::Draw(instance_.skeleton(), ctx.worldToScreen * transform().localToWorld(), ctx.batch,
                         style);
}

}  // namespace engine::anim
