/*
 * Handles the contact side of a shot that a tween moves. Shoot only stores the damage, contact
 * with the hero's side spends it, and switching the object off by any route ends the tween. The
 * body is therefore not kept: no velocity is set here.
 */
#include "game/enemies/projectiles/BulletGreen.h"

#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/projectiles/ProjectileBody.h"
#include "game/hero/PlayerController.h"

namespace game {

void BulletGreen::Awake() {
  EnsureTriggerBody(gameObject(), colliderRadius, nullptr, nullptr);
}

void BulletGreen::Shoot(float dmg) {
  // Must be set on each throw, or a reused shot hits with its previous damage.
  m_dmg = dmg;
}

void BulletGreen::OnDisable() {
  // The throw's arc ends with the shot, whoever switched it off (a hit, the landing, the pool).
  engine::tween::TweenManager::Instance().Kill(&transform());
}

void BulletGreen::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  // A shot already switched off, or touching anything but the hero's side, does nothing.
  if (!gameObject().activeInHierarchy() || !EnemyBase::IsHeroSide(other.gameObject())) return;
  ObjectPooling* pools = ObjectPooling::THIS;
  if (pools && pools->SoundManager) pools->SoundManager->BulletHitSound();
  if (PlayerController::THIS) PlayerController::THIS->TakeDmg(m_dmg);
  if (pools) {
    if (auto* impact = pools->GetPooledObject("EffectBulletJuan")) {
      impact->transform().SetPosition(transform().position() +
                                      engine::runtime::Random::insideUnitCircle() * 0.2f);
      impact->SetActive(true);
    }
  }
  // Comes last because it runs OnDisable, which kills the arc; the impact has already taken its
  // position from the shot.
  gameObject().SetActive(false);
}

}  // namespace game
