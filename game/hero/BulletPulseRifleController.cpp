/*
 * Flies a straight bolt that shows the same pooled effect whether it hits or expires. Shoot stores
 * the direction and angle that the later strike and effects use.
 */
#include "game/hero/BulletPulseRifleController.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::runtime::Vec2;
using engine::runtime::Vec3;

void BulletPulseRifleController::Shoot(Vec3 direction, bool) {
  m_direction = direction;
  angle = Launch(direction);
  StartCoroutine(AutoDisable());
}

void BulletPulseRifleController::ExtendWhenDisable() {
  PlaceEffect("PulseRifleEffect", transform().position(), angle);
}

void BulletPulseRifleController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  // Ignored contacts leave the bolt flying; any other contact ends it, even one that
  // StrikeWithHeroDamage gives no damage.
  if (!gameObject().activeInHierarchy() || IgnoresHit(other)) return;
  Vec2 at = transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f;
  PlaceEffect("PulseRifleEffect", at, angle);
  StrikeWithHeroDamage(other, m_direction);
  gameObject().SetActive(false);
}

}  // namespace game
