/*
 * Turns rectangles, nine-slices and triangle lists in an element's local space into batched
 * surface triangles. Begin sets the transform, opacity and clip that later draw calls use, so it
 * has to run before an element draws. The rectangle primitives all funnel into DrawTriangles,
 * which transforms the vertices, applies opacity and either copies them to the batch whole or cuts
 * them against the clip rectangle. The scratch vectors are members so that their storage is reused
 * between calls.
 */
#include "engine/ui/ScreenDrawContext.h"

#include <algorithm>
#include <array>

namespace engine::ui {

using runtime::Color;
using runtime::Rect;
using runtime::Vec2;

namespace {

SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  SDL_Vertex v;
  v.position = {a.position.x + (b.position.x - a.position.x) * t,
                a.position.y + (b.position.y - a.position.y) * t};
  v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                 a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
  // Taking one end's colour is enough, as DrawTriangles gives all vertices of a call the same
  // colour.
  v.color = a.color;
  return v;
}

// Keeps the part of a convex polygon on the inner side of one clip edge.
void ClipEdge(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out, int axis, float limit,
              bool keepBelow) {
  // The output is emptied before the input is read, so in and out must be different vectors.
  out.clear();
  auto inside = [&](const SDL_Vertex& v) {
    float c = axis == 0 ? v.position.x : v.position.y;
    return keepBelow ? c <= limit : c >= limit;
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const SDL_Vertex& a = in[i];
    const SDL_Vertex& b = in[(i + 1) % in.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    // The edge crosses the limit, so its ends differ on this axis and the division below cannot be
    // by zero. With ends at 0 and 10 and a limit of 4, t is 0.4.
    if (ia != ib) {
      float ca = axis == 0 ? a.position.x : a.position.y;
      float cb = axis == 0 ? b.position.x : b.position.y;
      out.push_back(Lerp(a, b, (limit - ca) / (cb - ca)));
    }
  }
}

}  // namespace

void ScreenDrawContext::Begin(RectTransform& rect, const runtime::Affine2& surfaceFromLocal,
                              float pixelsPerUnit, float alpha, const Rect* clip) {
  rect_ = &rect;
  surfaceFromLocal_ = surfaceFromLocal;
  pixelsPerUnit_ = pixelsPerUnit;
  alpha_ = alpha;
  // Without a clip, clip_ keeps its earlier value and must be ignored; clipped_ tells which case
  // applies.
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void ScreenDrawContext::DrawRect(const Rect& local, const render::TextureRegion* region, Color color) {
  if (region && region->valid()) {
    DrawRectUv(local, region->texture, region->u0, region->v0, region->u1, region->v1, color);
  } else {
    DrawRectUv(local, nullptr, 0, 0, 1, 1, color);
  }
}

void ScreenDrawContext::DrawRectUv(const Rect& r, render::Texture* texture, float u0, float v0, float u1,
                                   float v1, Color color) {
  if (r.w <= 0 || r.h <= 0) return;
  // Local y points up while v points down, so v0 goes with the upper edge, r.y + r.h.
  const std::array<Vertex, 6> tri = {
      Vertex{{r.x, r.y + r.h}, {u0, v0}}, Vertex{{r.x + r.w, r.y + r.h}, {u1, v0}},
      Vertex{{r.x + r.w, r.y}, {u1, v1}}, Vertex{{r.x, r.y + r.h}, {u0, v0}},
      Vertex{{r.x + r.w, r.y}, {u1, v1}}, Vertex{{r.x, r.y}, {u0, v1}},
  };
  DrawTriangles(tri.data(), 6, texture, color);
}

void ScreenDrawContext::DrawTriangles(const Vertex* vertices, int count, render::Texture* texture,
                                      Color color) {
  // Drops an incomplete last triangle: 8 vertices become 6.
  count -= count % 3;
  if (count <= 0) return;
  color.a *= alpha_;
  if (color.a <= 0) return;
  SDL_Color c = render::ToSdlColor(color);
  scratch_.resize(count);
  bool allInside = true;
  for (int i = 0; i < count; ++i) {
    Vec2 p = surfaceFromLocal_.Apply(vertices[i].position);
    scratch_[i] = SDL_Vertex{{p.x, p.y}, c, {vertices[i].uv.x, vertices[i].uv.y}};
    // The test is made in surface pixels, the space clip_ is in, so it comes after the transform.
    if (clipped_ &&
        !(p.x >= clip_.x && p.x <= clip_.x + clip_.w && p.y >= clip_.y && p.y <= clip_.y + clip_.h)) {
      allInside = false;
    }
  }
  render::DrawKey key{texture, render::BlendMode::Alpha, kSortingLayer, 0};
  if (allInside) {
    // Indices count from 0 within the allocated span, here and in the clipped path below.
    auto span = batch_->Allocate(key, count, count);
    std::copy(scratch_.begin(), scratch_.begin() + count, span.vertices);
    for (int i = 0; i < count; ++i) span.indices[i] = i;
    triangles_ += count / 3;
    return;
  }
  // Clip each triangle against the four edges of the mask rectangle.
  std::vector<SDL_Vertex>& tmp = clipTmp_;
  for (int t = 0; t < count; t += 3) {
    polygon_.assign(scratch_.begin() + t, scratch_.begin() + t + 3);
    // The two vectors swap roles at each step, and the even number of steps leaves the result in
    // polygon_. Each edge can add one corner, so a triangle ends with at most seven.
    ClipEdge(polygon_, tmp, 0, clip_.x, false);
    ClipEdge(tmp, polygon_, 0, clip_.x + clip_.w, true);
    ClipEdge(polygon_, tmp, 1, clip_.y, false);
    ClipEdge(tmp, polygon_, 1, clip_.y + clip_.h, true);
    int n = static_cast<int>(polygon_.size());
    // Nothing with an area is left inside the mask.
    if (n < 3) continue;
    auto span = batch_->Allocate(key, n, (n - 2) * 3);
    std::copy(polygon_.begin(), polygon_.end(), span.vertices);
    // A clipped triangle stays convex, so a fan from vertex 0 covers it: five corners give 0-1-2,
    // 0-2-3 and 0-3-4.
    for (int k = 0; k < n - 2; ++k) {
      span.indices[k * 3] = 0;
      span.indices[k * 3 + 1] = k + 1;
      span.indices[k * 3 + 2] = k + 2;
    }
    triangles_ += n - 2;
  }
}

void ScreenDrawContext::DrawNineSlice(const Rect& r, const render::TextureRegion& region,
                                      const render::NineSliceBorder& b, const render::NineSliceBorder& px,
                                      Color color) {
  if (!region.valid() || r.w <= 0 || r.h <= 0) return;
  float left = std::max(0.0f, b.left), right = std::max(0.0f, b.right);
  float top = std::max(0.0f, b.top), bottom = std::max(0.0f, b.bottom);
  // Corners shrink together when the rectangle is smaller than the borders.
  if (left + right > r.w) {
    float k = r.w / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > r.h) {
    float k = r.h / (top + bottom);
    top *= k;
    bottom *= k;
  }
  // Texture coordinates per source pixel. The uv borders use px unshrunk, so small corners show
  // their whole art scaled down, not cropped.
  float du = (region.u1 - region.u0) / static_cast<float>(region.width);
  float dv = (region.v1 - region.v0) / static_cast<float>(region.height);
  const float xs[4] = {r.x, r.x + left, r.x + r.w - right, r.x + r.w};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.h - top, r.y + r.h};  // y up
  const float us[4] = {region.u0, region.u0 + px.left * du, region.u1 - px.right * du, region.u1};
  const float vs[4] = {region.v1, region.v1 - px.bottom * dv, region.v0 + px.top * dv, region.v0};  // by ys
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // Rows run upwards, so the cell's upper edge takes vs[row + 1]. Cells without width or
      // height are skipped by DrawRectUv.
      DrawRectUv(cell, region.texture, us[col], vs[row + 1], us[col + 1], vs[row], color);
    }
  }
}

}  // namespace engine::ui
