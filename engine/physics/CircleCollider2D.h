#pragma once
// A circle around the offset. Its radius scales by the larger axis of the Transform's scale.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(const runtime::Affine2& toBody, runtime::Vec2 scale, ShapeSink& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine::physics
