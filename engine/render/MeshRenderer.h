#pragma once
// Textured triangles in the object's local space: uv (0,0) is the bottom-left of the texture
// region, (1,1) its top-right. Per-vertex colours are optional and multiply the tint.

#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/TextureRegion.h"

namespace engine::render {

class MeshRenderer : public Drawable {
 public:
  std::vector<runtime::Vec2> vertices;
  std::vector<runtime::Vec2> uv;       // one per vertex, or empty (all 0,0)
  std::vector<runtime::Color> colors;  // one per vertex, or empty (white)
  std::vector<int> triangles;          // three indices per triangle
  TextureRegion texture;               // invalid draws untextured
  runtime::Color color = runtime::Color::White();
  BlendMode blend = BlendMode::Alpha;

  // Drops the triangles whose indices are out of range; call after editing the arrays by hand
  // when the data comes from outside. Draw skips bad triangles anyway.
  void Validate();

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("vertices", vertices);
    v("uv", uv);
    v("colors", colors);
    v("triangles", triangles);
    v("color", color);
    v("blend", blend);
  }

  bool GetBounds(runtime::Rect& out) const override;
  void Draw(DrawContext& ctx) override;
};

}  // namespace engine::render
