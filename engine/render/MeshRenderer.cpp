/*
 * Draws an indexed triangle mesh with an optional texture and optional colours per vertex. Draw
 * copies the transformed vertices and the checked indices into one batch span, and GetBounds gives
 * the matching world box for culling. Validate removes bad triangles for good, but Draw does not
 * rely on it having been called.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Vec2;

void MeshRenderer::Validate() {
  int n = static_cast<int>(vertices.size());
  std::vector<int> kept;
  kept.reserve(triangles.size());
  // Drops triangles with an index outside the vertex list, keeping the order of the rest. One or
  // two leftover indices at the end go too: of 7 indices, at most 6 survive.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    bool ok = true;
    for (int k = 0; k < 3; ++k) ok = ok && triangles[t + k] >= 0 && triangles[t + k] < n;
    if (ok)
      kept.insert(kept.end(), triangles.begin() + static_cast<long>(t),
                  triangles.begin() + static_cast<long>(t) + 3);
  }
  triangles = std::move(kept);
}

bool MeshRenderer::GetBounds(runtime::Rect& out) const {
  if (vertices.empty()) return false;
  float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  for (const Vec2& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // The local box, transformed, bounds the transformed vertices.
  const runtime::Affine2& m = transform().localToWorld();
  float hw = (maxX - minX) * 0.5f, hh = (maxY - minY) * 0.5f;
  Vec2 c = m.Apply({minX + hw, minY + hh});
  // The absolute matrix entries give the half extents of the turned box: half sizes 2 x 1 rotated
  // by 90 degrees become 1 x 2.
  float ex = std::fabs(m.a) * hw + std::fabs(m.c) * hh, ey = std::fabs(m.b) * hw + std::fabs(m.d) * hh;
  out = {c.x - ex, c.y - ey, 2 * ex, 2 * ey};
  return true;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  int n = static_cast<int>(vertices.size());
  int triCount = static_cast<int>(triangles.size() / 3);
  if (n == 0 || triCount == 0 || color.a <= 0) return;
  Texture* tex = texture.valid() ? texture.texture : nullptr;
  SpriteBatch::Span span = ctx.batch.Allocate(Key(tex, blend), n, triCount * 3);
  runtime::Affine2 m = ctx.worldToScreen * transform().localToWorld();
  // These arrays count only when they have one entry per vertex; otherwise they are ignored as a
  // whole, so indexing them below stays in range.
  bool hasUv = uv.size() == vertices.size(), hasColors = colors.size() == vertices.size();
  float du = texture.u1 - texture.u0, dv = texture.v1 - texture.v0;
  SDL_Color tint = ToSdlColor(color);
  for (int i = 0; i < n; ++i) {
    Vec2 s = m.Apply(vertices[static_cast<size_t>(i)]);
    float u = 0, v = 0;
    if (tex && hasUv) {
      Vec2 t = uv[static_cast<size_t>(i)];
      // SDL refuses coordinates outside the texture, so clamp into the region.
      u = texture.u0 + du * std::clamp(t.x, 0.0f, 1.0f);
      // The mesh's v runs upwards and the texture's downwards: in a region from 0.25 to 0.75, t.y
      // = 0 maps to 0.75 and t.y = 1 to 0.25.
      v = texture.v1 - dv * std::clamp(t.y, 0.0f, 1.0f);
    }
    SDL_Color c = hasColors ? ToSdlColor(color * colors[static_cast<size_t>(i)]) : tint;
    span.vertices[i] = {{s.x, s.y}, c, {u, v}};
  }
  for (int t = 0; t < triCount * 3; t += 3) {
    const int* tri = &triangles[static_cast<size_t>(t)];
    bool ok = tri[0] >= 0 && tri[0] < n && tri[1] >= 0 && tri[1] < n && tri[2] >= 0 && tri[2] < n;
    // A bad triangle collapses to the first vertex (drawn as nothing).
    for (int k = 0; k < 3; ++k) span.indices[t + k] = ok ? tri[k] : 0;
  }
}

}  // namespace engine::render
