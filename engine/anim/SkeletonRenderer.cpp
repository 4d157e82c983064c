#include "engine/anim/SkeletonRenderer.h"

#include "engine/anim/AttachmentImages.h"

namespace engine::anim {

using runtime::Affine2;
using runtime::Color;
using runtime::Vec2;

namespace {

void Quad(render::SpriteBatch& batch, const render::DrawKey& key, const Affine2& m, const runtime::Rect& r,
          const render::TextureRegion& region, Color c) {
  // Image top-left is the rectangle's upper-left in y-up attachment space.
  batch.AddQuad(key, m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x + r.w, r.y}),
                m.Apply({r.x, r.y}), region, render::ToSdlColor(c));
}

void SolidQuad(render::SpriteBatch& batch, const render::DrawKey& key, const Affine2& m,
               const runtime::Rect& r, Color c) {
  const render::TextureRegion& solid = AttachmentImages::Solid();
  render::DrawKey k = key;
  k.texture = solid.texture;
  float u = (solid.u0 + solid.u1) * 0.5f, v = (solid.v0 + solid.v1) * 0.5f;
  batch.AddQuadUv(k, m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x + r.w, r.y}),
                  m.Apply({r.x, r.y}), u, v, u, v, render::ToSdlColor(c));
}

// A bar filled from its left; when the skeleton is mirrored the fill starts from the other end
// so it still reads left to right.
void DrawGauge(render::SpriteBatch& batch, const render::DrawKey& key, const Affine2& m, const Attachment& a,
               float fill, bool mirrored, Color tint, bool overlay) {
  const float w = a.width, h = a.height, o = a.outlineWidth;
  if (overlay) {
    SolidQuad(batch, key, m, {-w * 0.5f - o, -h * 0.5f - o, w + 2 * o, h + 2 * o}, tint);
    return;
  }
  if (o > 0) SolidQuad(batch, key, m, {-w * 0.5f - o, -h * 0.5f - o, w + 2 * o, h + 2 * o}, a.outline * tint);
  SolidQuad(batch, key, m, {-w * 0.5f, -h * 0.5f, w, h}, a.background * tint);
  if (fill > 0) {
    float x = mirrored ? w * 0.5f - w * fill : -w * 0.5f;
    SolidQuad(batch, key, m, {x, -h * 0.5f, w * fill, h}, a.fill * tint);
  }
}

void DrawOne(const SkeletonDrawItem& item, const Affine2& m, render::SpriteBatch& batch,
             const render::DrawKey& key, Color tint, bool overlay) {
  Color c = overlay ? Color{tint.r, tint.g, tint.b, tint.a * item.color.a} : item.color * tint;
  if (c.a <= 0) return;
  if (item.attachment->type == Attachment::Type::Gauge) {
    const Affine2& t = item.transform;
    DrawGauge(batch, key, m, *item.attachment, item.gaugeFill, t.a * t.d - t.b * t.c < 0, c, overlay);
    return;
  }
  const AttachmentImages::Image* img =
      overlay ? AttachmentImages::GetSilhouette(*item.attachment) : AttachmentImages::Get(*item.attachment);
  if (!img) return;
  render::DrawKey k = key;
  k.texture = img->region.texture;
  Quad(batch, k, m, img->bounds, img->region, c);
}

}  // namespace

void SkeletonRenderer::DrawItems(const std::vector<SkeletonDrawItem>& items, const Affine2& toScreen,
                                 render::SpriteBatch& batch, const SkeletonDrawStyle& style) {
  // Each part's flash silhouette follows the part itself, so parts in front cover the flash of
  // parts behind them, as they cover the parts.
  const bool flash = style.flash.a > 0;
  for (const SkeletonDrawItem& item : items) {
    const Affine2 m = toScreen * item.transform;
    DrawOne(item, m, batch, style.key, style.tint, false);
    if (flash) DrawOne(item, m, batch, style.key, style.flash, true);
  }
}

void SkeletonRenderer::Draw(const Skeleton& skeleton, const Affine2& toScreen, render::SpriteBatch& batch,
                            const SkeletonDrawStyle& style) {
  static std::vector<SkeletonDrawItem> items;  // main thread only; reused so drawing allocates nothing
  items.clear();
  skeleton.CollectDrawItems(items);
  DrawItems(items, toScreen, batch, style);
}

}  // namespace engine::anim
