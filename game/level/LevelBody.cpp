/*
 * Builds an object's collider, and a kinematic body if asked for, on first demand. Awake and
 * ColliderOf both go through Ensure, so whichever comes first does the work and later calls get
 * the same collider.
 */
#include "game/level/LevelBody.h"

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"

namespace game {

namespace {

bool Finite(engine::runtime::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void LevelBody::Awake() {
  Ensure();
}

engine::physics::Collider2D* LevelBody::ColliderOf(engine::runtime::GameObject& obj) {
  if (LevelBody* b = obj.GetComponent<LevelBody>()) return b->Ensure();
  return obj.GetComponent<engine::physics::Collider2D>();
}

engine::physics::Collider2D* LevelBody::Ensure() {
  if (collider_) return collider_;
  // Size and radius are both checked whichever shape is chosen, so a circle with a good radius but
  // a zero size is also reset to radius 0.5 and no offset.
  if (!Finite(size) || size.x <= 0 || size.y <= 0 || !std::isfinite(radius) || radius <= 0 ||
      !Finite(offset)) {
    engine::runtime::Log::Warning("LevelBody on '" + gameObject().name() + "': bad shape, using a unit box");
    size = {1, 1};
    radius = 0.5f;
    offset = {};
  }
  // A rigidbody already on the object is kept as it is, including its type.
  if (body == Body::Kinematic && !GetComponent<engine::physics::Rigidbody2D>()) {
    auto* rb = gameObject().AddComponent<engine::physics::Rigidbody2D>();
    rb->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
  }
  if (shape == Shape::Circle) {
    auto* c = gameObject().AddComponent<engine::physics::CircleCollider2D>();
    c->SetRadius(radius);
    collider_ = c;
  } else {
    auto* b = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    b->SetSize(size);
    collider_ = b;
  }
  collider_->SetOffset(offset);
  collider_->SetIsTrigger(isTrigger);
  if (startDisabled) collider_->SetEnabled(false);
  return collider_;
}

}  // namespace game
