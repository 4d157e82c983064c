#pragma once
// Draws a posed skeleton into the sprite batch: every visible attachment as a textured quad from
// AttachmentImages, gauges as solid bars, in slot order under one sorting key. A flash colour
// (alpha = strength) covers the figure's silhouette in that colour for hit feedback.

#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/SpriteBatch.h"

namespace engine::anim {

struct SkeletonDrawStyle {
  render::DrawKey key;                             // sorting layer and order; blend of the normal pass
  runtime::Color tint = runtime::Color::White();   // multiplies every colour
  runtime::Color flash = runtime::Color::Clear();  // additive overlay; alpha 0 draws none
};

class SkeletonRenderer {
 public:
  // toScreen maps skeleton space to reference pixels (y down).
  static void Draw(const Skeleton& skeleton, const runtime::Affine2& toScreen, render::SpriteBatch& batch,
                   const SkeletonDrawStyle& style);
  // Items whose transforms already include everything up to `toScreen`'s input space.
  static void DrawItems(const std::vector<SkeletonDrawItem>& items, const runtime::Affine2& toScreen,
                        render::SpriteBatch& batch, const SkeletonDrawStyle& style);
};

}  // namespace engine::anim
