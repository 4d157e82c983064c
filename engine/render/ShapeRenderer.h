#pragma once
// A sprite whose image is a vector shape, rasterised once (through the render system's shape
// library) the first time it is drawn or when the shape changes. Drawn at the shape's own size.

#include "engine/render/ShapeDesc.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render {

class ShapeRenderer : public SpriteRenderer {
 public:
  ShapeDesc shape;

  void SetShape(const ShapeDesc& s);
  // Resolves the image now rather than at the first draw (load screens).
  bool Prepare();

  template <class V>
  void Visit(V& v) {
    SpriteRenderer::Visit(v);
    v("shape", shape);
  }

  bool GetBounds(runtime::Rect& out) const override;
  void Draw(DrawContext& ctx) override;

 protected:
  runtime::Rect LocalRect() const override { return bounds_; }

 private:
  ShapeDesc prepared_;
  uint64_t library_ = 0;
  bool ready_ = false;
  runtime::Rect bounds_;
};

}  // namespace engine::render
