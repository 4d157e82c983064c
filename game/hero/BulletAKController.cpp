/*
 * Launches a bullet and keeps its direction and angle, because both later endings need them: the
 * effects are turned to the angle, and the strike receives the direction.
 */
#include "game/hero/BulletAKController.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::runtime::Vec2;
using engine::runtime::Vec3;

void BulletAKController::Shoot(Vec3 direction, bool) {
  ApplyBulletSprite(sprBullet);
  m_direction = direction;
  angle = Launch(direction);
  StartCoroutine(AutoDisable());
}

void BulletAKController::ExtendWhenDisable() {
  // Being static, the pool name is built once and shared by all these bullets.
  static PoolName spentEffect{"FxHitGunShort"};
  PlaceEffect(spentEffect, transform().position(), angle);
}

void BulletAKController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || IgnoresHit(other)) return;
  // Scatters the spark by up to 0.2 units around the bullet.
  Vec2 at = transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f;
  static PoolName hitEffect{"EffectHitAk"};
  PlaceEffect(hitEffect, at, angle);
  StrikeWithHeroDamage(other, m_direction);
  // Runs whatever was struck, so the bullet never pierces.
  gameObject().SetActive(false);
}

}  // namespace game
