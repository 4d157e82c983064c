#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Vec2;

void MeshRenderer::Validate() {
  int n = static_cast<int>(vertices.size());
  std::vector<int> kept;
  kept.reserve(triangles.size());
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
  const runtime::Affine2& m = transform().localToWorld();
  Vec2 p = m.Apply(vertices[0]);
  float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
  for (const Vec2& v : vertices) {
    Vec2 w = m.Apply(v);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  out = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  int n = static_cast<int>(vertices.size());
  int triCount = static_cast<int>(triangles.size() / 3);
  if (n == 0 || triCount == 0 || color.a <= 0) return;
  Texture* tex = texture.valid() ? texture.texture : nullptr;
  SpriteBatch::Span span = ctx.batch.Allocate(Key(tex, blend), n, triCount * 3);
  runtime::Affine2 m = ctx.worldToScreen * transform().localToWorld();
  bool hasUv = uv.size() == vertices.size(), hasColors = colors.size() == vertices.size();
  float du = texture.u1 - texture.u0, dv = texture.v1 - texture.v0;
  for (int i = 0; i < n; ++i) {
    Vec2 s = m.Apply(vertices[static_cast<size_t>(i)]);
    runtime::Color c = hasColors ? color * colors[static_cast<size_t>(i)] : color;
    float u = 0, v = 0;
    if (tex && hasUv) {
      Vec2 t = uv[static_cast<size_t>(i)];
      // SDL refuses coordinates outside the texture, so clamp into the region.
      u = texture.u0 + du * std::clamp(t.x, 0.0f, 1.0f);
      v = texture.v1 - dv * std::clamp(t.y, 0.0f, 1.0f);
    }
    span.vertices[i] = {{s.x, s.y}, ToSdlColor(c), {u, v}};
  }
  for (int t = 0; t < triCount * 3; t += 3) {
    const int* tri = &triangles[static_cast<size_t>(t)];
    bool ok = tri[0] >= 0 && tri[0] < n && tri[1] >= 0 && tri[1] < n && tri[2] >= 0 && tri[2] < n;
    // A bad triangle collapses to the first vertex (drawn as nothing).
    for (int k = 0; k < 3; ++k) span.indices[t + k] = ok ? tri[k] : 0;
  }
}

}  // namespace engine::render
