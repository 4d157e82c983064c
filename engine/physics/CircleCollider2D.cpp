/*
 * Builds one circle whose centre goes through toBody while its radius is scaled apart, since a
 * Box2D circle cannot become an ellipse.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DConvert.h"

namespace engine::physics {

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  radius_ = std::fabs(radius);
  GeometryChanged();
}

void CircleCollider2D::BuildShapes(const runtime::Affine2& toBody, runtime::Vec2 scale,
                                   ShapeSink& out) const {
  // Scale (2, -3) gives 3, so radius 0.5 becomes 1.5.
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  out.AddCircle(ToB2(toBody.Apply(offset())), radius_ * s);
}

}  // namespace engine::physics
