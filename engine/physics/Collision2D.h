#pragma once
// What a collision message tells the component: seen from its own collider, with the other
// collider, its body and the contact points of the first touch.

#include "engine/runtime/Math.h"

namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  runtime::Vec2 point;
  runtime::Vec2 normal;  // from the other collider towards this one
  float separation = 0;  // negative when overlapping
};

class Collision2D {
 public:
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // this side's collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body (nullptr when static)
  Rigidbody2D* otherRigidbody = nullptr;  // this side's body
  runtime::Vec2 relativeVelocity;         // this body's velocity relative to the other's, at first touch
  int contactCount = 0;                   // 0 in exit messages
  ContactPoint2D contacts[2];

  // The other collider's object and Transform.
  runtime::GameObject& gameObject() const;
  runtime::Transform& transform() const;
  const ContactPoint2D& GetContact(int index) const;
};

}  // namespace engine::physics
