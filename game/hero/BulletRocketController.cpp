#include "game/hero/BulletRocketController.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletRocketChild.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Transform;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
constexpr float kRad2Deg = 57.29577951308232f;
}  // namespace

void BulletRocketController::Shoot(Vec3 direction, bool isPlayerBuller) {
  isBulletPlayer = isPlayerBuller;
  // A trail still hanging from the last burst comes back first.
  if (childController) childController->Reattach();
  for (Transform* child : transform().children()) child->gameObject().SetActive(true);
  if (rig) rig->SetVelocity({direction.x, direction.y});
  transform().SetRotation(std::atan2(direction.y, direction.x) * kRad2Deg);
  StartCoroutine(AutoDisable());
}

void BulletRocketController::ExtendWhenDisable() {
  Burst();
}

void BulletRocketController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || IsFriendly(other)) return;
  GameObject& obj = other.gameObject();
  // Bodies already dying have left the enemy layer; the rocket flies through them and through
  // unbreakable obstacles, pickups and checkpoints.
  const bool enemy = obj.layer() == kEnemyLayer && obj.GetComponentInParent<EnemyBase>();
  if (!enemy && !obj.CompareTag("BinGift")) return;
  Burst();
  gameObject().SetActive(false);
}

void BulletRocketController::Burst() {
  PlaceEffect("EffectRocket", transform().position());
  if (childController) childController->WhenParentExplosion();
}

}  // namespace game
