/*
 * Lets one part of a bullet strike on its own while its siblings fly on. Awake finds the owning
 * bullet above it and makes sure that bullet has a body to carry the trigger. On a contact, the
 * owner's isBulletPlayer selects the damage source, the hero's facing gives the push, and the part
 * then switches itself off until the bullet's next Shoot switches it on again.
 */
#include "game/hero/BulletCollision.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletGun1Controller.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
}  // namespace

void BulletCollision::Awake() {
  if (engine::runtime::Transform* parent = transform().parent())
    bulletGun1 = parent->gameObject().GetComponentInParent<BulletGun1Controller>();
  // The segment's trigger rides on the bullet's body.
  if (bulletGun1) BulletBase::EnsureShotBody(bulletGun1->gameObject());
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* c = gameObject().AddComponent<engine::physics::CircleCollider2D>();
    c->SetRadius(colliderRadius);
    c->SetIsTrigger(true);
  }
}

void BulletCollision::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  // The active test keeps a segment that is already spent from striking again on a further
  // contact.
  if (!gameObject().activeInHierarchy() || BulletBase::IgnoresHit(other)) return;
  GameObject& obj = other.gameObject();
  // With no owning bullet the segment counts as the hero's.
  const bool isPlayer = bulletGun1 ? bulletGun1->isBulletPlayer : true;
  const bool right = PlayerController::THIS ? PlayerController::THIS->IsFacingRight() : true;
  const Vec3 d = right ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
  if (ObjectPooling::THIS) {
    if (GameObject* fx = ObjectPooling::THIS->GetPooledObject("ImpactGun1")) {
      fx->transform().SetPosition(transform().position() +
                                  engine::runtime::Random::insideUnitCircle() * 0.2f);
      fx->SetActive(true);
    }
  }
  float dmg = 0;
  if (isPlayer) {
    dmg = PlayerController::THIS ? PlayerController::THIS->damage : 0;
  } else {
    // The ally's damage comes from the game manager, or is 5 when there is none.
    dmg = GameManager::THIS ? static_cast<float>(GameManager::THIS->GetAIDamage()) : 5;
  }
  if (obj.layer() == kEnemyLayer) {
    // isPlayer is passed on, so the enemy is told whether the hero or the ally made the hit.
    if (auto* enemy = obj.GetComponentInParent<EnemyBase>()) enemy->TakeDmg(dmg, d, isPlayer);
  } else if (obj.CompareTag("BinGift") || obj.CompareTag("Obstacle")) {
    // Both obstacle tags receive the full damage here, unlike in StrikeWithHeroDamage, where
    // "Obstacle" receives 0.
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(dmg, d);
  }
  gameObject().SetActive(false);
}

}  // namespace game
