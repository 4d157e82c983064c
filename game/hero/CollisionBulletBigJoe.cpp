/*
 * Passes contacts of a child trigger to the blast above it, which does the striking.
 */
#include "game/hero/CollisionBulletBigJoe.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/hero/BulletBigJoe.h"

namespace game {

void CollisionBulletBigJoe::Awake() {
  if (auto* parent = transform().parent())
    bulletBigJoe = parent->gameObject().GetComponentInParent<BulletBigJoe>();
  // The area rides on the blast's body.
  if (bulletBigJoe) BulletBase::EnsureShotBody(bulletBigJoe->gameObject());
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    // With the default size and offset, the box spans x from 0.1 to 1.7 and y from -0.55 to 0.55.
    box->SetSize(colliderSize);
    box->SetOffset(colliderOffset);
    box->SetIsTrigger(true);
  }
}

void CollisionBulletBigJoe::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!bulletBigJoe || !gameObject().activeInHierarchy()) return;
  // An ignored contact returns false and leaves the blast burning. Once the blast is inactive,
  // Strike refuses further contacts, so it lands only one hit.
  if (bulletBigJoe->Strike(other)) bulletBigJoe->gameObject().SetActive(false);
}

}  // namespace game
