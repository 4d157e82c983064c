/*
 * Completes an object's physics by adding only the parts it lacks, then hands both back through
 * optional pointers.
 */
#include "game/enemies/projectiles/ProjectileBody.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"

namespace game {

void EnsureTriggerBody(engine::runtime::GameObject& obj, float radius, engine::physics::Rigidbody2D** body,
                       engine::physics::Collider2D** collider) {
  auto* rb = obj.GetComponent<engine::physics::Rigidbody2D>();
  // A body already on the object keeps its own type and rotation settings.
  if (!rb) {
    rb = obj.AddComponent<engine::physics::Rigidbody2D>();
    rb->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    rb->SetFreezeRotation(true);
  }
  auto* col = obj.GetComponent<engine::physics::Collider2D>();
  if (!col) {
    auto* circle = obj.AddComponent<engine::physics::CircleCollider2D>();
    // A zero or negative radius becomes 0.1; an existing collider ignores radius altogether.
    circle->SetRadius(radius > 0 ? radius : 0.1f);
    circle->SetIsTrigger(true);
    col = circle;
  }
  // Callers pass null for the part they don't need.
  if (body) *body = rb;
  if (collider) *collider = col;
}

}  // namespace game
