/*
 * Feeds a SkeletonInstance with time and turns its posed skeleton into textured triangles for the
 * canvas. Awake loads the named asset unless a rig was already given; Update advances it, and Draw
 * poses again if needed before collecting items.
 */
#include "engine/anim/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/ui/ScreenDrawContext.h"

namespace engine::anim {

bool SkeletonGraphic::Initialize() {
  bool ok = instance_.Initialize(skeletonDataAsset, initialSkinName, animationName, loop);
  // Set after the instance is initialized, because that builds a fresh AnimationState. Negative,
  // infinite and NaN values become 0.
  instance_.state().data().defaultMix = std::isfinite(defaultMix) ? std::max(0.0f, defaultMix) : 0.0f;
  return ok;
}

bool SkeletonGraphic::Initialize(std::shared_ptr<const SkeletonData> data) {
  bool ok = instance_.Initialize(std::move(data));
  instance_.state().data().defaultMix = std::isfinite(defaultMix) ? std::max(0.0f, defaultMix) : 0.0f;
  // Unlike the overload that loads by name, the instance's own data overload does not pose.
  instance_.Pose();
  return ok;
}

void SkeletonGraphic::Awake() {
  if (!valid() && !skeletonDataAsset.empty()) Initialize();
}

void SkeletonGraphic::Update() {
  float dt = unscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  instance_.Update(dt * (std::isfinite(timeScale) ? timeScale : 1.0f));
}

void SkeletonGraphic::Draw(ui::ScreenDrawContext& ctx) {
  instance_.PoseIfChanged();
  static std::vector<SkeletonDrawItem> items;  // main thread only; reused
  items.clear();
  instance_.skeleton().CollectDrawItems(items);
  SkeletonDrawStyle style;
  style.tint = color;
  const float s = std::isfinite(scale) ? scale : 1.0f;
  // Canvas-local quads; the context maps them to the surface, fades and clips them.
  SkeletonRenderer::EmitItems(items, runtime::Affine2{s, 0, 0, s, 0, 0}, style, [&](const SkeletonQuad& q) {
    // Two triangles, corners 0 1 2 and 0 2 3, share the diagonal from 0 to 2.
    ui::UIVertex v[6] = {{q.corners[0], {q.u0, q.v0}}, {q.corners[1], {q.u1, q.v0}},
                         {q.corners[2], {q.u1, q.v1}}, {q.corners[0], {q.u0, q.v0}},
                         {q.corners[2], {q.u1, q.v1}}, {q.corners[3], {q.u0, q.v1}}};
    ctx.DrawTriangles(v, 6, q.texture, q.color);
  });
}

}  // namespace engine::anim
