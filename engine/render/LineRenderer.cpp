/*
 * Builds a poly-line as a strip of quads, called pieces here. Update advances the texture scroll
 * and the frame clock; Draw measures the line, counts an upper bound of pieces, reserves that much
 * room in the batch and then walks the same segments again to fill it. Stretched lines use one
 * piece per segment, while tiled ones are also cut at each texture repeat, because a quad can't
 * wrap inside an atlas region. Widths are in world units, even when the points are local.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Color;
using runtime::Vec2;

namespace {
float Safe(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
Vec2 Perp(Vec2 d) {
  return {-d.y, d.x};
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::clamp(count, 0, 1 << 16)));
}

void LineRenderer::SetPosition(int index, Vec2 p) {
  if (index < 0 || index >= positionCount()) return;
  positions[static_cast<size_t>(index)] = p;
}

Vec2 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::Update() {
  float dt = useUnscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  // Only the fraction matters, since shifting by a whole repeat looks the same; wrapping keeps the
  // value small and precise.
  scroll_ = runtime::Mathf::Repeat(scroll_ + Safe(scrollSpeed, 0) * dt, 1.0f);
  frameClock_ += dt;
  if (frameClock_ > 3600) frameClock_ = 0;
}

bool LineRenderer::GetBounds(runtime::Rect& out) const {
  if (positions.empty()) return false;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 p : positions) {
    Vec2 w = useWorldSpace ? p : transform().TransformPoint(p);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  // The full width is the right margin, not half of it: a mitre may stretch the half width by up
  // to 1 / 0.5 = 2.
  float pad = std::max(std::fabs(Safe(startWidth, 0)), std::fabs(Safe(endWidth, 0)));
  out = {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
  return true;
}

void LineRenderer::Draw(DrawContext& ctx) {
  size_t n = positions.size();
  if (n < 2) return;
  // A loop visits its first point again at the end, through the modulo in point: 4 points give 5
  // stops and 4 segments.
  size_t count = loop ? n + 1 : n;
  auto point = [&](size_t i) {
    Vec2 p = positions[i % n];
    return useWorldSpace ? p : transform().TransformPoint(p);
  };

  // Total length in world units, for width, colour and tiling.
  float total = 0;
  for (size_t i = 1; i < count; ++i) total += Vec2::Distance(point(i - 1), point(i));
  // Written as a negated test so that a NaN length also leaves here, before anything is divided by
  // total.
  if (!(total > 1e-6f)) return;

  TextureRegion region = texture;
  if (!frames.empty()) {
    float fps = std::max(0.0f, Safe(framesPerSecond, 0));
    size_t f = fps > 0 ? static_cast<size_t>(frameClock_ * fps) % frames.size() : 0;
    region = frames[f];
  }
  bool textured = region.valid();
  bool tiled = textured && textureMode == TextureMode::Tile;
  float tile = std::max(1e-4f, Safe(tileLength, 1));
  // Very long point lists just stretch; otherwise tiles grow so the piece count stays bounded.
  if (tiled && count * 2 > static_cast<size_t>(kMaxPieces) / 2) tiled = false;
  // Limits a line to 1024 repeats: 500 units at a tile of 0.1 would need 5000, so the tile grows
  // to about 0.49.
  if (tiled && total / tile > kMaxPieces / 2.0f) tile = total / (kMaxPieces / 2.0f);

  // Repeat coordinate along the line; pieces break where it crosses a whole number.
  auto repeatAt = [&](float d) { return d / tile - scroll_; };
  int pieces = 0;
  {
    float d = 0;
    for (size_t i = 1; i < count; ++i) {
      float len = Vec2::Distance(point(i - 1), point(i));
      pieces += tiled ? 2 : 1;  // one spare per segment for rounding at tile edges
      if (tiled) {
        float s0 = repeatAt(d), s1 = repeatAt(d + len);
        // Adds the cuts inside the segment. For coordinates -0.25 to 2.25 this is 3 - (-1) - 1 =
        // 3, so 5 pieces are reserved where 4 are needed.
        pieces += std::max(0, static_cast<int>(std::ceil(s1)) - static_cast<int>(std::floor(s0)) - 1);
      }
      d += len;
    }
  }

  SpriteBatch::Span span =
      ctx.batch.Allocate(Key(textured ? region.texture : nullptr, blend), pieces * 4, pieces * 6);
  const runtime::Affine2& m = ctx.worldToScreen;
  float w0 = Safe(startWidth, 0), w1 = Safe(endWidth, 0);

  // Offset (world units) of the line's left edge at vertex i: mitred between its two segments.
  auto jointOffset = [&](size_t i, float halfWidth) {
    Vec2 a = i > 0 ? (point(i) - point(i - 1)).Normalized() : Vec2{};
    Vec2 b = i + 1 < count ? (point(i + 1) - point(i)).Normalized() : Vec2{};
    if (i == 0 && loop) a = (point(0) - point(n - 1)).Normalized();
    if (i + 1 == count && loop) b = (point(1) - point(0)).Normalized();
    if (a == Vec2{}) return Perp(b) * halfWidth;
    if (b == Vec2{}) return Perp(a) * halfWidth;
    Vec2 miter = (Perp(a) + Perp(b)).Normalized();
    float cosHalf = Vec2::Dot(miter, Perp(b));
    if (miter == Vec2{} || cosHalf < 0.5f) return Perp(b) * halfWidth;  // too sharp: no spike
    return miter * (halfWidth / cosHalf);
  };

  int written = 0;
  float d = 0;
  for (size_t i = 1; i < count && written < pieces; ++i) {
    Vec2 a = point(i - 1), b = point(i);
    float len = Vec2::Distance(a, b);
    // Zero-length segments have no direction and would divide by zero; they add nothing to the
    // distance either.
    if (len <= 0) continue;
    Vec2 dir = (b - a) / len;
    float start = d, end = d + len;
    float from = start;
    while (from < end && written < pieces) {
      float to = end;
      float u0 = 0, u1 = 1;
      if (tiled) {
        float s = repeatAt(from);
        // This is repeatAt solved for distance. With tile 2 and scroll 0.25, the first piece runs
        // from 0 to (-1 + 1 + 0.25) * 2 = 0.5 and shows the last quarter of the texture, u 0.75 to
        // 1.
        float next = (std::floor(s) + 1 + scroll_) * tile;  // distance of the next whole repeat
        // A cut almost at the segment's end is dropped, which avoids a sliver there.
        if (next < end - 1e-6f) to = next;
        float base = std::floor(s);
        u0 = s - base;
        u1 = std::min(1.0f, repeatAt(to) - base);
      } else if (textured) {
        u0 = from / total;
        u1 = to / total;
      }
      auto edge = [&](float dist, bool atVertex, size_t vertex) {
        float half = runtime::Mathf::LerpUnclamped(w0, w1, dist / total) * 0.5f;
        Vec2 centre = a + dir * (dist - start);
        // Mitres apply just at the segment's own ends; cuts made for tiling are square across the
        // line.
        Vec2 off = atVertex ? jointOffset(vertex, half) : Perp(dir) * half;
        return std::pair<Vec2, Vec2>{m.Apply(centre + off), m.Apply(centre - off)};
      };
      auto [l0, r0] = edge(from, from == start, i - 1);
      auto [l1, r1] = edge(to, to == end, i);
      SDL_Color c0 = ToSdlColor(Color::Lerp(startColor, endColor, from / total));
      SDL_Color c1 = ToSdlColor(Color::Lerp(startColor, endColor, to / total));
      // Maps the 0..1 coordinate into the region; the clamp keeps rounding from reaching
      // neighbouring atlas content.
      float ru0 = region.u0 + (region.u1 - region.u0) * std::clamp(u0, 0.0f, 1.0f);
      float ru1 = region.u0 + (region.u1 - region.u0) * std::clamp(u1, 0.0f, 1.0f);
      float v0 = textured ? region.v0 : 0, v1 = textured ? region.v1 : 0;
      if (!textured) ru0 = ru1 = 0;
      SDL_Vertex* v = span.vertices + written * 4;
      v[0] = {{l0.x, l0.y}, c0, {ru0, v0}};
      v[1] = {{l1.x, l1.y}, c1, {ru1, v0}};
      v[2] = {{r1.x, r1.y}, c1, {ru1, v1}};
      v[3] = {{r0.x, r0.y}, c0, {ru0, v1}};
      int* idx = span.indices + written * 6;
      int base = written * 4;
      const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
      std::copy(quad, quad + 6, idx);
      ++written;
      from = to;
    }
    d = end;
  }
  // Unused room (zero-length segments) draws nothing.
  for (int k = written; k < pieces; ++k) {
    SDL_Vertex* v = span.vertices + k * 4;
    for (int j = 0; j < 4; ++j) v[j] = {{0, 0}, {0, 0, 0, 0}, {0, 0}};
    int* idx = span.indices + k * 6;
    for (int j = 0; j < 6; ++j) idx[j] = k * 4;
  }
}

}  // namespace engine::render
