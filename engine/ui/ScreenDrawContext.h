#pragma once
// What a UIDrawable draws with: the renderer's batch (in surface pixels, y down) and font and
// shape caches, plus the element being drawn: its local -> surface transform, the combined
// group opacity and the clip rectangle of any RectMask above it. The primitives take local
// coordinates (y up, origin at the pivot), apply opacity and clip on the CPU, so masked views
// need no extra draw calls.

#include <SDL_render.h>

#include <vector>

#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Math.h"
#include "engine/ui/UIVertex.h"

namespace engine::render {
class GlyphCache;
class ShapeLibrary;
}  // namespace engine::render

namespace engine::ui {

class RectTransform;

class ScreenDrawContext {
 public:
  // Above every world layer, so the interface covers the game whatever the submission order.
  static constexpr int kSortingLayer = 30000;

  using Vertex = UIVertex;

  ScreenDrawContext(render::SpriteBatch& batch, render::GlyphCache* glyphs, render::ShapeLibrary* shapes)
      : batch_(&batch), glyphs_(glyphs), shapes_(shapes) {}
  void SetTargets(render::SpriteBatch& batch, render::GlyphCache* glyphs, render::ShapeLibrary* shapes) {
    batch_ = &batch;
    glyphs_ = glyphs;
    shapes_ = shapes;
    triangles_ = 0;
  }

  render::SpriteBatch& batch() { return *batch_; }
  render::GlyphCache* glyphs() { return glyphs_; }
  render::ShapeLibrary* shapes() { return shapes_; }

  // The element being drawn (set by UISystem::Render).
  void Begin(RectTransform& rect, const runtime::Affine2& surfaceFromLocal, float pixelsPerUnit, float alpha,
             const runtime::Rect* clip);
  RectTransform* rect() const { return rect_; }
  const runtime::Affine2& surfaceFromLocal() const { return surfaceFromLocal_; }
  // Surface pixels per canvas unit (the canvas scale factor).
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  float alpha() const { return alpha_; }
  bool clipped() const { return clipped_; }
  const runtime::Rect& clip() const { return clip_; }  // surface pixels, x, y the top-left corner

  // A local rectangle; region invalid (or null) fills with the colour. Opacity is applied here.
  void DrawRect(const runtime::Rect& local, const render::TextureRegion* region, runtime::Color color);
  // A local rectangle showing part of a texture (uv v down: v0 is the rectangle's top).
  void DrawRectUv(const runtime::Rect& local, render::Texture* texture, float u0, float v0, float u1,
                  float v1, runtime::Color color);
  // A triangle list in local space.
  void DrawTriangles(const Vertex* vertices, int count, render::Texture* texture, runtime::Color color);
  // Nine-slice: border widths in local units, shrunk to fit small rectangles.
  void DrawNineSlice(const runtime::Rect& local, const render::TextureRegion& region,
                     const render::NineSliceBorder& localBorder, const render::NineSliceBorder& pixelBorder,
                     runtime::Color color);

  // Triangles emitted since the targets were set (tests and benchmarks).
  int triangleCount() const { return triangles_; }

 private:
  render::SpriteBatch* batch_;
  render::GlyphCache* glyphs_;
  render::ShapeLibrary* shapes_;
  RectTransform* rect_ = nullptr;
  runtime::Affine2 surfaceFromLocal_{};
  float pixelsPerUnit_ = 1;
  float alpha_ = 1;
  bool clipped_ = false;
  runtime::Rect clip_{};
  int triangles_ = 0;
  std::vector<SDL_Vertex> polygon_, scratch_, clipTmp_;
};

}  // namespace engine::ui
