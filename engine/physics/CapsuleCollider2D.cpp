/*
 * Builds a capsule from two end circles and a box between them, or a single circle when too little
 * length is left to join.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DConvert.h"

namespace engine::physics {

using runtime::Vec2;

void CapsuleCollider2D::SetSize(Vec2 size) {
  if (!IsFinite(size)) return;
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  GeometryChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  if (direction != CapsuleDirection2D::Vertical && direction != CapsuleDirection2D::Horizontal) return;
  direction_ = direction;
  GeometryChanged();
}

void CapsuleCollider2D::BuildShapes(const runtime::Affine2& toBody, Vec2 scale, ShapeSink& out) const {
  float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  // Both scales are divisors below, so an axis flattened to almost nothing yields no shape.
  if (sx < 1e-6f || sy < 1e-6f) return;
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  // Measure in world units, then express the axis back in local units for toBody to scale.
  float along = vertical ? size_.y * sy : size_.x * sx;
  float across = vertical ? size_.x * sx : size_.y * sy;
  float r = across * 0.5f;
  // Vertical size (0.5, 1) at scale 1 gives r = 0.25 and half = 0.25, so the circle centres lie
  // 0.25 above and below the offset.
  float half = along * 0.5f - r;
  Vec2 o = offset();
  if (half <= b2_linearSlop) {
    // Half the length can still exceed r by up to b2_linearSlop here; max keeps that remainder.
    out.AddCircle(ToB2(toBody.Apply(o)), std::max(r, along * 0.5f));
    return;
  }
  Vec2 axis = vertical ? Vec2{0, half / sy} : Vec2{half / sx, 0};
  Vec2 side = vertical ? Vec2{r / sx, 0} : Vec2{0, r / sy};
  out.AddCircle(ToB2(toBody.Apply(o + axis)), r);
  out.AddCircle(ToB2(toBody.Apply(o - axis)), r);
  b2Vec2 box[4] = {
      ToB2(toBody.Apply(o - axis - side)),
      ToB2(toBody.Apply(o - axis + side)),
      ToB2(toBody.Apply(o + axis + side)),
      ToB2(toBody.Apply(o + axis - side)),
  };
  out.AddPolygon(box);
}

}  // namespace engine::physics
