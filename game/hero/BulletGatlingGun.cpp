/*
 * Flies a straight bullet that widens along its path until it hits or expires. Shoot dresses it,
 * launches it and starts both the stretch and the lifetime; the impact and expiry paths each leave
 * their own effect.
 */
#include "game/hero/BulletGatlingGun.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

using engine::runtime::Vec2;
using engine::runtime::Vec3;

void BulletGatlingGun::Shoot(Vec3 direction, bool) {
  ApplyBulletSprite(sprBullet);
  m_direction = direction;
  angle = Launch(direction);
  // The tracer stretches as it flies.
  stretch_.Kill();
  transform().SetLocalScale({0.5f, 2});
  // The stretch lasts as long as the bullet: with timeDisable at 0.5, the x scale is 1.25 after
  // 0.25 seconds and 2 at the end.
  stretch_ = engine::tween::DOScaleX(transform(), 2, timeDisable).SetEase(engine::tween::Ease::Linear);
  StartCoroutine(AutoDisable());
}

void BulletGatlingGun::ExtendWhenDisable() {
  PlaceEffect("FxHitGunShort", transform().position(), angle);
}

void BulletGatlingGun::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy() || IgnoresHit(other)) return;
  Vec2 at = transform().position() + engine::runtime::Random::insideUnitCircle() * 0.2f;
  PlaceEffect("EffectHitAk", at, angle);
  StrikeWithHeroDamage(other, m_direction);
  gameObject().SetActive(false);
}

// Covers impact and expiry alike, so no tween keeps scaling a bullet that lies in the pool.
void BulletGatlingGun::OnDisable() {
  stretch_.Kill();
}

}  // namespace game
