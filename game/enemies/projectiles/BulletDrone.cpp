/*
 * Flies a pooled shot in a straight line until it meets the hero's side or its time runs out.
 * Shoot sets damage, velocity and rotation and starts the timer; a contact or the timer then
 * deactivates the object, leaving it ready for the next Shoot.
 */
#include "game/enemies/projectiles/BulletDrone.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/projectiles/ProjectileBody.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Vec2;

void BulletDrone::Awake() {
  EnsureTriggerBody(gameObject(), colliderRadius, &rig, nullptr);
  // The wait is built once here, so changing timeDisable after waking has no effect.
  waitDisable = engine::runtime::WaitForSeconds{timeDisable};
}

void BulletDrone::Shoot(engine::runtime::Vec3 direction, float dmg) {
  m_dmg = dmg;
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(true);
  // The direction is not normalised: length 1 gives 6 units per second at the default fireForce,
  // length 2 gives 12.
  if (rig) rig->SetVelocity(Vec2(direction.x, direction.y) * fireForce);
  // A direction of (0, 1) gives 90 degrees, (-1, 0) gives 180.
  angle = std::atan2(direction.y, direction.x) * engine::runtime::kRad2Deg;
  transform().SetRotation(angle);
  // A shot that ended on a hit leaves its handle set; stopping it keeps an old timer from cutting
  // the new flight short.
  if (lifetime_.valid()) StopCoroutine(lifetime_);
  lifetime_ = StartCoroutine(IEDisable());
}

engine::runtime::Routine BulletDrone::IEDisable() {
  co_await waitDisable;
  lifetime_ = {};
  gameObject().SetActive(false);
}

void BulletDrone::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  // Once a contact has switched the shot off, a further one reported for it must not hurt again.
  if (!gameObject().activeInHierarchy() || !EnemyBase::IsHeroSide(other.gameObject())) return;
  ObjectPooling* pools = ObjectPooling::THIS;
  if (pools) {
    if (auto* impact = pools->GetPooledObject("EffectBulletDrone")) {
      impact->transform().SetPosition(transform().position() +
                                      engine::runtime::Random::insideUnitCircle() * 0.2f);
      impact->SetActive(true);
    }
    if (pools->SoundManager) pools->SoundManager->BulletHitSound();
  }
  if (PlayerController::THIS) PlayerController::THIS->TakeDmg(m_dmg);
  gameObject().SetActive(false);
}

}  // namespace game
