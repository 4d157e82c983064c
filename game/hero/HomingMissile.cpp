/*
 * Flies a missile along its own right axis while steering it towards the hero. Start completes the
 * physics parts, Shoot sets damage and initial facing, and each FixedUpdate derives spin and
 * velocity anew. Contact with the player deals the damage and deactivates the object.
 */
#include "game/hero/HomingMissile.h"

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Vec2;

void HomingMissile::Start() {
  rb = GetComponent<engine::physics::Rigidbody2D>();
  if (!rb) {
    rb = gameObject().AddComponent<engine::physics::Rigidbody2D>();
    rb->SetGravityScale(0);
  }
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* c = gameObject().AddComponent<engine::physics::CircleCollider2D>();
    c->SetRadius(colliderRadius);
    c->SetIsTrigger(true);
  }
}

void HomingMissile::Shoot(float dmg, bool isRight) {
  m_dmg = std::isfinite(dmg) ? dmg : 0;
  transform().SetRotation(isRight ? 0.0f : 180.0f);
}

// With a speed of 200, a target at a right angle gives 200, one 30 degrees off gives 100, and one
// dead ahead or exactly behind gives 0, because the cross product is the sine of the angle.
float HomingMissile::TurnRate(Vec2 heading, Vec2 toTarget, float rotateSpeed) {
  // The z of heading x toTarget: positive when the target lies to the left of the heading.
  return (heading.x * toTarget.y - heading.y * toTarget.x) * rotateSpeed;
}

void HomingMissile::FixedUpdate() {
  if (!rb) return;
  // The missile points along its right axis (rotation 0 faces right), and flies that way.
  const Vec2 heading = transform().right();
  Vec2 d;
  if (PlayerController::THIS) {
    const Vec2 delta = PlayerController::THIS->transform().position() - rb->position();
    const float length = delta.Length();
    if (length > 0) d = delta / length;
  }
  rb->SetAngularVelocity(TurnRate(heading, d, rotateSpeed));
  rb->SetVelocity(heading * speed);
}

void HomingMissile::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  // The hit below deactivates the missile, so this check stops another contact from hurting the
  // hero twice.
  if (!gameObject().activeInHierarchy() || !other.gameObject().CompareTag("Player")) return;
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->BulletHitSound();
  if (PlayerController::THIS) PlayerController::THIS->TakeDmg(m_dmg);
  gameObject().SetActive(false);
}

}  // namespace game
