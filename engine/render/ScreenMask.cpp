#include "engine/render/ScreenMask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SortingLayer.h"
#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Vec2;

ScreenMask::ScreenMask() {
  sortingLayer = SortingLayer::ValueOf("Mask");
}

float ScreenMask::holeRadius() const {
  float r = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
  float s = std::fabs(transform().lossyScale().x);
  return std::isfinite(s) ? r * s : r;
}

void ScreenMask::Draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  int n = std::clamp(segments, 8, 256);
  float ppu = ctx.view.pixelsPerUnit();
  Vec2 c = ctx.worldToScreen.Apply(transform().position());
  float inner = holeRadius() * ppu;
  float soft = (std::isfinite(softness) ? std::max(0.0f, softness) : 0.0f) *
               std::fabs(transform().lossyScale().x) * ppu;
  // The far ring reaches past every screen corner from wherever the hole is.
  float far = 0;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{ctx.view.screenWidth, 0}, Vec2{0, ctx.view.screenHeight},
                      Vec2{ctx.view.screenWidth, ctx.view.screenHeight}}) {
    far = std::max(far, Vec2::Distance(c, corner));
  }
  float mid = inner + soft;
  far = std::max(far + 2, mid + 2);

  // Three rings: clear at the hole's edge, full darkness after the soft band, and far away.
  SpriteBatch::Span span = ctx.batch.Allocate(Key(nullptr, BlendMode::Alpha), n * 3, n * 12);
  SDL_Color dark = ToSdlColor(color), clear = dark;
  clear.a = 0;
  for (int i = 0; i < n; ++i) {
    float a = 2 * runtime::kPi * i / n;
    Vec2 d{std::cos(a), std::sin(a)};
    Vec2 p0 = c + d * inner, p1 = c + d * mid, p2 = c + d * far;
    span.vertices[i * 3 + 0] = {{p0.x, p0.y}, soft > 0 ? clear : dark, {0, 0}};
    span.vertices[i * 3 + 1] = {{p1.x, p1.y}, dark, {0, 0}};
    span.vertices[i * 3 + 2] = {{p2.x, p2.y}, dark, {0, 0}};
  }
  int k = 0;
  for (int i = 0; i < n; ++i) {
    int a = i * 3, b = ((i + 1) % n) * 3;
    // Inner band (a0 a1 b1, a0 b1 b0) and outer band (a1 a2 b2, a1 b2 b1).
    const int tris[12] = {a, a + 1, b + 1, a, b + 1, b, a + 1, a + 2, b + 2, a + 1, b + 2, b + 1};
    for (int t : tris) span.indices[k++] = t;
  }
}

}  // namespace engine::render
