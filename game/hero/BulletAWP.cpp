#include "game/hero/BulletAWP.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
constexpr int kObstacleLayer = 8;
constexpr int kBlockingLayer = 9;
}  // namespace

void BulletAWP::Shoot(Vec3 direction, bool) {
  ApplyBulletSprite(sprBullet);
  m_direction = direction;
  angle = Launch(direction);
  StartCoroutine(AutoDisable());
}

void BulletAWP::ExtendWhenDisable() {
  PlaceEffect("FxHitGunShort", transform().position(), angle);
}

void BulletAWP::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || IsFriendly(other)) return;
  GameObject& obj = other.gameObject();
  const bool enemy = obj.layer() == kEnemyLayer;
  const bool obstacle = obj.CompareTag("BinGift") || obj.CompareTag("Obstacle");
  const bool blocking = obj.layer() == kObstacleLayer || obj.layer() == kBlockingLayer;
  // Everything else (pickups, checkpoints, the defended wall, dying bodies) is flown through.
  if (!enemy && !obstacle && !blocking) return;
  if (enemy || obstacle) {
    Vec2 at = transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f;
    PlaceEffect("EffectHitAk", at, angle);
    StrikeWithHeroDamage(other, m_direction);
  }
  // It pierces the line of enemies and stops at the first obstacle or wall.
  if (!enemy) gameObject().SetActive(false);
}

}  // namespace game
