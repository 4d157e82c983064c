#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/ShapeLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenDrawContext.h"

namespace engine::ui {

using runtime::Rect;
using runtime::Vec2;

namespace {

// Where a ray from the centre of the unit square at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
  float r = degrees * runtime::kDeg2Rad;
  Vec2 d{std::cos(r), std::sin(r)};
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return {0.5f + d.x * t, 0.5f + d.y * t};
}

float Wrap360(float a) {
  return runtime::Mathf::Repeat(a, 360.0f);
}

}  // namespace

void Image::SetFillAmount(float amount) {
  if (std::isfinite(amount)) fillAmount_ = runtime::Mathf::Clamp01(amount);
}

Vec2 Image::NativeSize() const {
  if (sprite.valid()) return {static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
  if (drawShape) return {shape.width, shape.height};
  return {100, 100};
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt) return;
  Vec2 n = NativeSize();
  // Only the part of the size the anchors do not stretch can be set.
  rt->SetSizeWithCurrentAnchors(0, n.x);
  rt->SetSizeWithCurrentAnchors(1, n.y);
}

Rect Image::DrawRect() {
  auto* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (!preserveAspect || r.w <= 0 || r.h <= 0) return r;
  Vec2 n = NativeSize();
  if (n.x <= 0 || n.y <= 0) return r;
  float aspect = n.x / n.y;
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void Image::BuildFillGeometry(std::vector<Vertex>& out) {
  out.clear();
  Rect r = DrawRect();
  float f = type == Type::Filled ? fillAmount_ : 1.0f;
  if (f <= 0 || r.w <= 0 || r.h <= 0) return;
  // Geometry in the unit square (y up), mapped onto the rectangle; uv v runs down.
  auto put = [&](Vec2 n) { out.push_back({{r.x + n.x * r.w, r.y + n.y * r.h}, {n.x, 1 - n.y}}); };
  auto quad = [&](float x0, float y0, float x1, float y1) {
    put({x0, y1});
    put({x1, y1});
    put({x1, y0});
    put({x0, y1});
    put({x1, y0});
    put({x0, y0});
  };
  if (f >= 1 || type != Type::Filled) {
    quad(0, 0, 1, 1);
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        quad(1 - f, 0, 1, 1);
      else
        quad(0, 0, f, 1);
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        quad(0, 1 - f, 1, 1);
      else
        quad(0, 0, 1, f);
      return;
    case FillMethod::Radial360: {
      static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
      float start = kStart[runtime::Mathf::Clamp(fillOrigin, 0, 3)];
      float sweep = f * 360;
      float dir = fillClockwise ? -1.0f : 1.0f;
      // Boundary points: the start, every corner inside the sweep, the end.
      std::array<float, 6> offsets{};
      int count = 0;
      offsets[count++] = 0;
      std::array<float, 4> corners{};
      int nc = 0;
      for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float off = Wrap360(dir * (corner - start));
        if (off > 0 && off < sweep) corners[nc++] = off;
      }
      // At most four values; an insertion sort also keeps GCC's bounds check quiet at -O2.
      for (int i = 1; i < nc; ++i) {
        for (int k = i; k > 0 && corners[k - 1] > corners[k]; --k) std::swap(corners[k - 1], corners[k]);
      }
      for (int i = 0; i < nc; ++i) offsets[count++] = corners[i];
      offsets[count++] = sweep;
      Vec2 centre{0.5f, 0.5f};
      for (int i = 0; i + 1 < count; ++i) {
        put(centre);
        put(SquareEdge(start + dir * offsets[i]));
        put(SquareEdge(start + dir * offsets[i + 1]));
      }
      return;
    }
  }
}

void Image::Draw(ScreenDrawContext& ctx) {
  runtime::Color c = drawColor();
  if (c.a <= 0) return;
  render::TextureRegion region = sprite;
  Rect rect = DrawRect();
  render::NineSliceBorder pixelBorder = border;
  render::NineSliceBorder localBorder{
      border.left * pixelsPerUnitMultiplier, border.top * pixelsPerUnitMultiplier,
      border.right * pixelsPerUnitMultiplier, border.bottom * pixelsPerUnitMultiplier};
  bool sliced = type == Type::Sliced;
  if (!region.valid() && drawShape && ctx.shapes()) {
    // Rasterised at the screen's pixel density; the sprite may carry a margin around the shape.
    float ppu = std::max(0.05f, ctx.pixelsPerUnit());
    render::ShapeSprite s = ctx.shapes()->Get(shape, ppu);
    if (!s.valid()) return;
    region = s.region;
    float sw = shape.width > 0 ? shape.width : 1, sh = shape.height > 0 ? shape.height : 1;
    float kx = rect.w / sw, ky = rect.h / sh;
    float padX = (s.bounds.w - sw) * 0.5f, padY = (s.bounds.h - sh) * 0.5f;
    if (sliced && shape.kind == render::ShapeDesc::Kind::RoundedBox) {
      // Corners keep their size; the margin is added outside the rectangle.
      rect = {rect.x - padX, rect.y - padY, rect.w + 2 * padX, rect.h + 2 * padY};
      float edge = shape.cornerRadius + std::max(padX, padY) + 1;
      localBorder = {edge, edge, edge, edge};
      // Texels per unit as rasterised: below ppu for a shape too big for one image, whose
      // corners then still come out at their nominal size.
      float density = s.bounds.w > 0 ? static_cast<float>(s.region.width) / s.bounds.w : ppu;
      float p = edge * density;
      pixelBorder = {p, p, p, p};
    } else {
      sliced = false;
      rect = {rect.x - padX * kx, rect.y - padY * ky, rect.w + 2 * padX * kx, rect.h + 2 * padY * ky};
    }
  }
  if (sliced && region.valid()) {
    ctx.DrawNineSlice(rect, region, localBorder, pixelBorder, c);
    return;
  }
  if (type == Type::Tiled && region.valid()) {
    float tw = static_cast<float>(region.width) * pixelsPerUnitMultiplier;
    float th = static_cast<float>(region.height) * pixelsPerUnitMultiplier;
    if (tw <= 0 || th <= 0) return;
    if ((rect.w / tw) * (rect.h / th) > 4096) return;  // refuse absurd tile counts
    for (float y = rect.y; y < rect.y + rect.h; y += th) {
      float h = std::min(th, rect.y + rect.h - y);
      for (float x = rect.x; x < rect.x + rect.w; x += tw) {
        float w = std::min(tw, rect.x + rect.w - x);
        float u1 = region.u0 + (region.u1 - region.u0) * (w / tw);
        float v0 = region.v1 - (region.v1 - region.v0) * (h / th);
        ctx.DrawRectUv({x, y, w, h}, region.texture, region.u0, v0, u1, region.v1, c);
      }
    }
    return;
  }
  BuildFillGeometry(scratch_);
  if (scratch_.empty()) return;
  // The shape's margin was added to rect, so build over it.
  if (!sprite.valid() && drawShape) {
    Rect base = DrawRect();
    for (Vertex& v : scratch_) {
      Vec2 n{(v.position.x - base.x) / base.w, (v.position.y - base.y) / base.h};
      v.position = {rect.x + n.x * rect.w, rect.y + n.y * rect.h};
    }
  }
  if (region.valid()) {
    for (Vertex& v : scratch_) {
      v.uv = {region.u0 + v.uv.x * (region.u1 - region.u0), region.v0 + v.uv.y * (region.v1 - region.v0)};
    }
  }
  ctx.DrawTriangles(scratch_.data(), static_cast<int>(scratch_.size()),
                    region.valid() ? region.texture : nullptr, c);
}

}  // namespace engine::ui
