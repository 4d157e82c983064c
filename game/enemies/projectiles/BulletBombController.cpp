#include "game/enemies/projectiles/BulletBombController.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "game/enemies/projectiles/ProjectileBody.h"
#include "game/hero/PlayerController.h"

namespace game {

void BulletBombController::Awake() {
  EnsureTriggerBody(gameObject(), colliderRadius, &rig, nullptr);
}

void BulletBombController::Shoot(engine::runtime::Vec3 /*point*/, float /*angle*/) {
  StartCoroutine(IELifetime());
}

engine::runtime::Routine BulletBombController::IELifetime() {
  co_await engine::runtime::WaitForSeconds{duration};
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void BulletBombController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy()) return;
  // Its own side does not set it off: the thrower, other enemies, and above all the blasts it
  // makes (each would set off the next).
  engine::runtime::GameObject& hit = other.gameObject();
  if (hit.GetComponentInParent<BlastArea>() || hit.GetComponentInParent<EnemyBase>() ||
      hit.GetComponentInParent<BulletBombController>())
    return;
  ObjectPooling* pools = ObjectPooling::THIS;
  if (pools) {
    // The blast keeps the damage of its previous use.
    if (auto* blast = pools->GetPooledObject("EffectBulletBomb")) {
      blast->transform().SetPosition(transform().position() +
                                     engine::runtime::Random::insideUnitCircle() * 0.2f);
      blast->SetActive(true);
    }
  }
  if (!EnemyBase::IsHeroSide(hit)) return;
  if (pools && pools->SoundManager) pools->SoundManager->BulletHitSound();
  if (PlayerController::THIS) PlayerController::THIS->TakeDmg(m_dmg);
  gameObject().SetActive(false);
}

}  // namespace game
