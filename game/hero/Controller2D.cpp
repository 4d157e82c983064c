/*
 * Moves a character by casting rays from its box and cutting the displacement to the nearest hit.
 * Awake finds or builds the collider and works out the ray spacing; Move refreshes the corner
 * origins, resolves x, then y, and finally writes the position. Move does not recompute the
 * spacing, so a change of box size or ray count needs CalculateRaySpacing again.
 */
#include "game/hero/Controller2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::physics::BoxCollider2D;
using engine::physics::Physics2D;
using engine::runtime::Rect;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {

// The collider's bounds shrunk by the skin on every side.
Rect ShrunkBounds(const BoxCollider2D& box) {
  Rect b = box.bounds();
  const float inset = Controller2D::skinWidth;
  b.x += inset;
  b.y += inset;
  // Clamped so a box thinner than 0.03 collapses to a line instead of getting a negative size.
  b.w = std::max(0.0f, b.w - 2 * inset);
  b.h = std::max(0.0f, b.h - 2 * inset);
  return b;
}

}  // namespace

void Controller2D::Awake() {
  collider = GetComponent<BoxCollider2D>();
  if (!collider) {
    // A kinematic body so trigger contacts with static and moving objects are reported.
    if (!GetComponent<engine::physics::Rigidbody2D>()) {
      auto* body = gameObject().AddComponent<engine::physics::Rigidbody2D>();
      body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
      body->SetFreezeRotation(true);
    }
    collider = gameObject().AddComponent<BoxCollider2D>();
    collider->SetSize(colliderSize);
    collider->SetOffset(colliderOffset);
    collider->SetIsTrigger(true);
  }
  CalculateRaySpacing();
}

void Controller2D::CalculateRaySpacing() {
  // Two rays cover both corners of a side and keep the divisors below above zero. Four rays on a
  // shrunk height of 1.37 stand about 0.457 apart.
  horizontalRayCount = std::max(horizontalRayCount, 2);
  verticalRayCount = std::max(verticalRayCount, 2);
  if (!collider) return;
  Rect b = ShrunkBounds(*collider);
  horizontalRaySpacing = b.h / static_cast<float>(horizontalRayCount - 1);
  verticalRaySpacing = b.w / static_cast<float>(verticalRayCount - 1);
}

void Controller2D::UpdateRaycastOrigins() {
  if (!collider) return;
  Rect b = ShrunkBounds(*collider);
  raycastOrigins.bottomLeft = {b.x, b.y};
  raycastOrigins.bottomRight = {b.x + b.w, b.y};
  raycastOrigins.topLeft = {b.x, b.y + b.h};
  raycastOrigins.topRight = {b.x + b.w, b.y + b.h};
}

void Controller2D::HorizontalCollisions(Vec3& v) {
  const float d = v.x >= 0 ? 1.0f : -1.0f;
  float rayLength = std::fabs(v.x) + skinWidth;
  for (int i = 0; i < horizontalRayCount; ++i) {
    Vec2 origin = d < 0 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    origin.y += horizontalRaySpacing * static_cast<float>(i);
    auto hit = Physics2D::Raycast(origin, {d, 0}, rayLength, collisionMask);
    if (hit) {
      // A hit at 0.115 leaves 0.1 of travel, and one nearer than the skin pushes back out. The
      // shortened ray lets later rays report only closer walls.
      v.x = (hit.distance - skinWidth) * d;
      rayLength = hit.distance;
    }
  }
}

void Controller2D::VerticalCollisions(Vec3& v) {
  const float d = v.y >= 0 ? 1.0f : -1.0f;
  float rayLength = std::fabs(v.y) + skinWidth;
  for (int i = 0; i < verticalRayCount; ++i) {
    Vec2 origin = d < 0 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
    // The resolved x is added so the rays test the columns the box will occupy after its sideways
    // step.
    origin.x += verticalRaySpacing * static_cast<float>(i) + v.x;
    auto hit = Physics2D::Raycast(origin, {0, d}, rayLength, collisionMask);
    if (hit) {
      v.y = (hit.distance - skinWidth) * d;
      rayLength = hit.distance;
    }
  }
}

Vec3 Controller2D::Move(Vec3 v) {
  // A NaN or infinity written to the position would spoil every later move, so the whole step is
  // dropped.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
  if (collider && collider->isActiveAndEnabled()) {
    UpdateRaycastOrigins();
    if (v.x != 0) HorizontalCollisions(v);
    if (v.y != 0) VerticalCollisions(v);
  }
  auto& t = transform();
  Vec2 p = t.position();
  t.SetPosition({p.x + v.x, p.y + v.y});
  return v;
}

}  // namespace game
