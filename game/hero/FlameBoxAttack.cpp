/*
 * Turns trigger contacts into periodic burn damage. Awake supplies a kinematic body and a trigger
 * box where they are absent. Each stay callback adds a fixed step to the shared timer, and once
 * that reaches kTick, the next collider on a burnable layer takes the hit and resets it.
 */
#include "game/hero/FlameBoxAttack.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
constexpr int kObstacleLayer = 8;
}  // namespace

void FlameBoxAttack::Awake() {
  if (!GetComponent<engine::physics::Rigidbody2D>()) {
    // Kinematic so it follows the nozzle; the overlap pass reports it against enemies' bodies.
    auto* body = gameObject().AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
  }
  if (!GetComponent<engine::physics::Collider2D>()) {
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(colliderSize);
    box->SetOffset(colliderOffset);
    box->SetIsTrigger(true);
  }
}

void FlameBoxAttack::OnTriggerStay2D(engine::physics::Collider2D& other) {
  timeDPS += engine::runtime::Time::fixedDeltaTime();  // once per physics step
  if (timeDPS < kTick) return;
  GameObject& obj = other.gameObject();
  const int layer = obj.layer();
  if (layer != kEnemyLayer && layer != kObstacleLayer) return;  // the timer keeps running
  timeDPS = 0;
  const Vec2 delta = obj.transform().position() - transform().position();
  const float length = delta.Length();
  // Coincident positions have no direction, so a zero vector replaces the division by zero.
  const Vec3 d = length > 0 ? Vec3{delta.x / length, delta.y / length, 0} : Vec3{};
  // Read at each tick, so a booster picked up while the flame burns counts from the next hit.
  const float dmg = PlayerController::THIS ? PlayerController::THIS->damage : 0;
  if (layer == kEnemyLayer) {
    // Searching the parents lets a collider on a child object reach the enemy script above it.
    if (auto* enemy = obj.GetComponentInParent<EnemyBase>()) enemy->TakeDmg(dmg, d, true);
  } else if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) {
    obstacle->TakeDmg(dmg, d);
  }
}

}  // namespace game
