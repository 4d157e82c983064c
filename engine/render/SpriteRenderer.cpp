#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Rect;
using runtime::Vec2;

void SpriteRenderer::SetSprite(const TextureRegion& region, float pixelsPerUnit) {
  sprite = region;
  float ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  size = {region.width / ppu, region.height / ppu};
}

Rect SpriteRenderer::LocalRect() const {
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool SpriteRenderer::GetBounds(Rect& out) const {
  Rect l = LocalRect();
  const runtime::Affine2& m = transform().localToWorld();
  Vec2 c[4] = {m.Apply({l.x, l.y}), m.Apply({l.x + l.w, l.y}), m.Apply({l.x, l.y + l.h}),
               m.Apply({l.x + l.w, l.y + l.h})};
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vec2& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite.valid() || color.a <= 0) return;
  TextureRegion region = sprite;
  if (grey) region.texture = &sprite.texture->Grey();
  runtime::Affine2 m = ctx.worldToScreen * transform().localToWorld();
  ctx.batch.AddTransformedQuad(Key(region.texture, blend), m, LocalRect(), region, ToSdlColor(color), flipX,
                               flipY);
}

}  // namespace engine::render
