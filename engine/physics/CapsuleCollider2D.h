#pragma once
// A capsule of size (width, height) around the offset: two half circles joined by a box, along
// the vertical or horizontal axis. When the size along the axis is shorter than across, it is a
// circle as wide as the capsule.

#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

enum class CapsuleDirection2D : int32_t { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
 public:
  runtime::Vec2 size() const { return size_; }
  void SetSize(runtime::Vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildShapes(const runtime::Affine2& toBody, runtime::Vec2 scale, ShapeSink& out) const override;

 private:
  runtime::Vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine::physics
