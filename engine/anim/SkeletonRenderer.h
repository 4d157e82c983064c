#pragma once
// Draws a posed skeleton: every visible attachment as a textured quad from AttachmentImages,
// gauges as solid bars, in slot order under one sorting key. A flash colour (alpha = strength)
// covers each part's silhouette in that colour for hit feedback.

#include <functional>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/SpriteBatch.h"

namespace engine::anim {

struct SkeletonDrawStyle {
  render::DrawKey key;                             // sorting layer and order; blend
  runtime::Color tint = runtime::Color::White();   // multiplies every colour
  runtime::Color flash = runtime::Color::Clear();  // silhouette overlay; alpha 0 draws none
};

// One quad to draw: corners in the target space, clockwise from the image's top-left.
struct SkeletonQuad {
  render::Texture* texture;
  runtime::Vec2 corners[4];
  float u0, v0, u1, v1;
  runtime::Color color;
};

class SkeletonRenderer {
 public:
  // toScreen maps skeleton space to reference pixels (y down).
  static void Draw(const Skeleton& skeleton, const runtime::Affine2& toScreen, render::SpriteBatch& batch,
                   const SkeletonDrawStyle& style);
  // Items whose transforms already include everything up to `toScreen`'s input space.
  static void DrawItems(const std::vector<SkeletonDrawItem>& items, const runtime::Affine2& toScreen,
                        render::SpriteBatch& batch, const SkeletonDrawStyle& style);
  // The same quads handed to any drawer (the interface draws them with its clipping).
  static void EmitItems(const std::vector<SkeletonDrawItem>& items, const runtime::Affine2& toTarget,
                        const SkeletonDrawStyle& style, const std::function<void(const SkeletonQuad&)>& sink);
};

}  // namespace engine::anim
