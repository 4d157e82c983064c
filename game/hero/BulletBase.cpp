#include "game/hero/BulletBase.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/core/ObjectPooling.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Vec2;

void BulletBase::Awake() {
  rig = GetComponent<engine::physics::Rigidbody2D>();
  if (!rig) {
    rig = gameObject().AddComponent<engine::physics::Rigidbody2D>();
    rig->SetGravityScale(0);
    rig->SetFreezeRotation(true);
    rig->SetCollisionDetectionMode(engine::physics::CollisionDetectionMode2D::Continuous);
  }
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* c = gameObject().AddComponent<engine::physics::CircleCollider2D>();
    c->SetRadius(colliderRadius);
    c->SetIsTrigger(true);
  }
  waitDisable = engine::runtime::WaitForSeconds{timeDisable};
}

void BulletBase::Shoot(engine::runtime::Vec3, bool) {}

void BulletBase::ExtendWhenDisable() {}

Routine BulletBase::AutoDisable() {
  co_await waitDisable;
  ExtendWhenDisable();
  gameObject().SetActive(false);
}

bool BulletBase::IsFriendly(engine::physics::Collider2D& other) {
  GameObject& obj = other.gameObject();
  if (obj.CompareTag("Player")) return true;
  if (other.attachedRigidbody() && other.attachedRigidbody()->gameObject().CompareTag("Player")) return true;
  return obj.GetComponentInParent<BulletBase>() != nullptr;
}

void BulletBase::PlaceEffect(const char* pool, Vec2 position, float rotation) {
  if (!ObjectPooling::THIS) return;
  GameObject* fx = ObjectPooling::THIS->GetPooledObject(pool);
  if (!fx) return;
  fx->transform().SetPosition(position);
  fx->transform().SetRotation(rotation);
  fx->SetActive(true);
}

}  // namespace game
