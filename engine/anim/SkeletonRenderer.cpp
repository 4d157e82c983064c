/*
 * Turns a skeleton's draw items into coloured, textured quads. Draw collects the items and hands
 * them to DrawItems, which, like EmitItems, runs the shared Emit loop and differs only in the sink
 * that receives each quad. For each item Emit calls One, which takes a picture from
 * AttachmentImages or, for a gauge, stacks solid rectangles. Quads leave in item order, so later
 * items land on top.
 */
#include "engine/anim/SkeletonRenderer.h"

#include "engine/anim/AttachmentImages.h"

namespace engine::anim {

using runtime::Affine2;
using runtime::Color;
using runtime::Rect;

namespace {

template <class Sink>
void Quad(Sink& sink, const Affine2& m, const Rect& r, render::Texture* texture, float u0, float v0, float u1,
          float v1, Color c) {
  // The image's top-left is the rectangle's upper-left in y-up attachment space.
  sink(SkeletonQuad{texture,
                    {m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x + r.w, r.y}),
                     m.Apply({r.x, r.y})},
                    u0,
                    v0,
                    u1,
                    v1,
                    c});
}

template <class Sink>
void SolidQuad(Sink& sink, const Affine2& m, const Rect& r, Color c) {
  const render::TextureRegion solid = AttachmentImages::Solid();
  // All four corners sample the middle of the solid region, so filtering cannot pull in
  // neighbouring texels at its edge.
  float u = (solid.u0 + solid.u1) * 0.5f, v = (solid.v0 + solid.v1) * 0.5f;
  Quad(sink, m, r, solid.texture, u, v, u, v, c);
}

// A bar filled from its left; when the skeleton is mirrored the fill starts from the other end
// so it still reads left to right.
template <class Sink>
void Gauge(Sink& sink, const Affine2& m, const Attachment& a, float fill, bool mirrored, Color tint,
           bool overlay) {
  const float w = a.width, h = a.height, o = a.outlineWidth;
  // The outline grows the bar on every side: 40 by 6 with an outline of 1 gives x -21, y -4, 42 by
  // 8.
  const Rect outer{-w * 0.5f - o, -h * 0.5f - o, w + 2 * o, h + 2 * o};
  if (overlay) {
    SolidQuad(sink, m, outer, tint);
    return;
  }
  // The outline is a full rectangle, so it must come before the background, which leaves only the
  // border uncovered.
  if (o > 0) SolidQuad(sink, m, outer, a.outline * tint);
  SolidQuad(sink, m, {-w * 0.5f, -h * 0.5f, w, h}, a.background * tint);
  // With width 40 and fill 0.25 the bar spans -20 to -10, or 10 to 20 when mirrored, which the
  // flip then shows on the left.
  if (fill > 0)
    SolidQuad(sink, m, {mirrored ? w * 0.5f - w * fill : -w * 0.5f, -h * 0.5f, w * fill, h}, a.fill * tint);
}

template <class Sink>
void One(Sink& sink, const SkeletonDrawItem& item, const Affine2& m, Color tint, bool overlay) {
  // A flash keeps its own colour and takes only alpha from the item: strength 0.8 on a half-faded
  // part gives 0.4.
  Color c = overlay ? Color{tint.r, tint.g, tint.b, tint.a * item.color.a} : item.color * tint;
  if (c.a <= 0) return;
  if (item.attachment->type == Attachment::Type::Gauge) {
    const Affine2& t = item.transform;
    // A negative determinant means mirrored. It is taken from the item's transform, not from m,
    // because a y-down target flips m as well.
    Gauge(sink, m, *item.attachment, item.gaugeFill, t.a * t.d - t.b * t.c < 0, c, overlay);
    return;
  }
  render::TextureRegion region;
  Rect bounds;
  bool ok = overlay ? AttachmentImages::GetSilhouette(*item.attachment, region, bounds)
                    : AttachmentImages::Get(*item.attachment, region, bounds);
  if (ok) Quad(sink, m, bounds, region.texture, region.u0, region.v0, region.u1, region.v1, c);
}

template <class Sink>
void Emit(const std::vector<SkeletonDrawItem>& items, const Affine2& toTarget, const SkeletonDrawStyle& style,
          Sink& sink) {
  // Each part's flash silhouette follows the part itself, so parts in front cover the flash of
  // parts behind them, as they cover the parts.
  const bool flash = style.flash.a > 0;
  for (const SkeletonDrawItem& item : items) {
    const Affine2 m = toTarget * item.transform;
    One(sink, item, m, style.tint, false);
    if (flash) One(sink, item, m, style.flash, true);
  }
}

}  // namespace

void SkeletonRenderer::DrawItems(const std::vector<SkeletonDrawItem>& items, const Affine2& toScreen,
                                 render::SpriteBatch& batch, const SkeletonDrawStyle& style) {
  auto sink = [&](const SkeletonQuad& q) {
    render::DrawKey k = style.key;
    // Only the texture varies between quads; sorting and blend stay those of the style.
    k.texture = q.texture;
    batch.AddQuadUv(k, q.corners[0], q.corners[1], q.corners[2], q.corners[3], q.u0, q.v0, q.u1, q.v1,
                    render::ToSdlColor(q.color));
  };
  Emit(items, toScreen, style, sink);
}

void SkeletonRenderer::EmitItems(const std::vector<SkeletonDrawItem>& items, const Affine2& toTarget,
                                 const SkeletonDrawStyle& style,
                                 const std::function<void(const SkeletonQuad&)>& sink) {
  Emit(items, toTarget, style, sink);
}

void SkeletonRenderer::Draw(const Skeleton& skeleton, const Affine2& toScreen, render::SpriteBatch& batch,
                            const SkeletonDrawStyle& style) {
  static std::vector<SkeletonDrawItem> items;  // main thread only; reused so drawing allocates nothing
  items.clear();
  skeleton.CollectDrawItems(items);
  DrawItems(items, toScreen, batch, style);
}

}  // namespace engine::anim
