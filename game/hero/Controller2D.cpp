#include "game/hero/Controller2D.h"

namespace game {

void Controller2D::Awake() {}
engine::runtime::Vec3 Controller2D::Move(engine::runtime::Vec3 velocity) {
  return velocity;
}
void Controller2D::UpdateRaycastOrigins() {}
void Controller2D::HorizontalCollisions(engine::runtime::Vec3&) {}
void Controller2D::VerticalCollisions(engine::runtime::Vec3&) {}
void Controller2D::CalculateRaySpacing() {}

}  // namespace game
