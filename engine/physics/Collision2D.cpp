/*
 * Gives a message handler the other side's object and its contacts.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"

namespace engine::physics {

runtime::GameObject& Collision2D::gameObject() const {
  return collider->gameObject();
}

runtime::Transform& Collision2D::transform() const {
  return collider->transform();
}

const ContactPoint2D& Collision2D::GetContact(int index) const {
  static const ContactPoint2D none{};
  // An index out of range yields a shared empty contact; 2 is the capacity of contacts.
  if (index < 0 || index >= contactCount || index >= 2) return none;
  return contacts[index];
}

}  // namespace engine::physics
