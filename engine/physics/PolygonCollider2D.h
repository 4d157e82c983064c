#pragma once
// A simple polygon (convex or not) given by its points around the offset. Convex polygons of up
// to 8 points are one Box2D shape; larger or concave ones are split into pieces.

#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class PolygonCollider2D : public Collider2D {
 public:
  static constexpr std::size_t kMaxPoints = 256;

  PolygonCollider2D();

  const std::vector<runtime::Vec2>& points() const { return points_; }
  // Refused (points kept) with fewer than 3 or more than kMaxPoints points or a non-finite one.
  bool SetPoints(std::span<const runtime::Vec2> points);

 protected:
  void BuildShapes(const runtime::Affine2& toBody, runtime::Vec2 scale, ShapeSink& out) const override;

 private:
  std::vector<runtime::Vec2> points_;
};

}  // namespace engine::physics
