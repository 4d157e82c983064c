#pragma once
// A box of size (width, height) around the offset, optionally with rounded edges.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class BoxCollider2D : public Collider2D {
 public:
  runtime::Vec2 size() const { return size_; }
  void SetSize(runtime::Vec2 size);
  // Rounds the box outward by this radius (world units).
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(const runtime::Affine2& toBody, runtime::Vec2 scale, ShapeSink& out) const override;

 private:
  runtime::Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace engine::physics
