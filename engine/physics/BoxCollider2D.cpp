/*
 * Turns a size and an edge radius into one convex polygon in body space; each accepted setter
 * value goes through GeometryChanged, which rebuilds a live shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/Box2DConvert.h"

namespace engine::physics {

using runtime::Vec2;

void BoxCollider2D::SetSize(Vec2 size) {
  if (!IsFinite(size)) return;
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  GeometryChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) return;
  edgeRadius_ = radius;
  GeometryChanged();
}

void BoxCollider2D::BuildShapes(const runtime::Affine2& toBody, Vec2 /*scale*/, ShapeSink& out) const {
  Vec2 h = size_ * 0.5f;
  Vec2 o = offset();
  b2Vec2 corners[4] = {
      ToB2(toBody.Apply(o + Vec2{-h.x, -h.y})),
      ToB2(toBody.Apply(o + Vec2{h.x, -h.y})),
      ToB2(toBody.Apply(o + Vec2{h.x, h.y})),
      ToB2(toBody.Apply(o + Vec2{-h.x, h.y})),
  };
  // The radius is added after toBody has run, so unlike the corners it does not scale with the
  // Transform.
  out.AddPolygon(corners, b2_polygonRadius + edgeRadius_);
}

}  // namespace engine::physics
