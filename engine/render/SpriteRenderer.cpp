/*
 * Sizes a texture region in world units and queues it as one transformed quad. SetSprite derives
 * the size, LocalRect places it around the pivot, and both Draw and GetBounds read that rectangle,
 * so an override of LocalRect changes them together.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Rect;
using runtime::Vec2;

void SpriteRenderer::SetSprite(const TextureRegion& region, float pixelsPerUnit) {
  sprite = region;
  // A zero, negative or non-finite scale falls back to 100, so a 200 pixel wide region becomes 2
  // units wide.
  float ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  size = {region.width / ppu, region.height / ppu};
}

Rect SpriteRenderer::LocalRect() const {
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool SpriteRenderer::GetBounds(Rect& out) const {
  Rect l = LocalRect();
  const runtime::Affine2& m = transform().localToWorld();
  // Centre and half extents of the transformed rectangle, without transforming four corners.
  float hw = l.w * 0.5f, hh = l.h * 0.5f;
  Vec2 c = m.Apply({l.x + hw, l.y + hh});
  // Absolute values keep the extents positive under rotation or mirroring: a 2x1 rectangle turned
  // 90 degrees gives ex 0.5 and ey 1, a 1x2 box.
  float ex = std::fabs(m.a) * hw + std::fabs(m.c) * hh, ey = std::fabs(m.b) * hw + std::fabs(m.d) * hh;
  out = {c.x - ex, c.y - ey, 2 * ex, 2 * ey};
  return true;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite.valid() || color.a <= 0) return;
  TextureRegion region = sprite;
  // The twin has the same layout, so the region's UVs still fit; only the local copy is
  // redirected.
  if (grey) region.texture = &sprite.texture->Grey();
  runtime::Affine2 m = ctx.worldToScreen * transform().localToWorld();
  ctx.batch.AddTransformedQuad(Key(region.texture, blend), m, LocalRect(), region, ToSdlColor(color), flipX,
                               flipY);
}

}  // namespace engine::render
