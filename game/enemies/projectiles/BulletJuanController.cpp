/*
 * Flies a pooled shot by velocity and sorts what it touches into three outcomes: ignored, marked
 * with an impact but flown past, or hit and spent. Shoot must run on every reuse, as it renews the
 * damage, the velocity and the lifetime timer. Unlike the damage, the wait is fixed at waking.
 */
#include "game/enemies/projectiles/BulletJuanController.h"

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

using engine::runtime::GameObject;
using engine::runtime::Vec2;

void BulletJuanController::Awake() {
  EnsureTriggerBody(gameObject(), colliderRadius, &rig, nullptr);
  waitDisable = engine::runtime::WaitForSeconds{timeDisable};
}

void BulletJuanController::Shoot(engine::runtime::Vec3 direction, float dmg) {
  m_dmg = dmg;
  // Children may have been switched off during the last use, so each one is shown again.
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(true);
  // Speed scales with the direction's length, so only a unit vector flies at exactly fireForce.
  if (rig) rig->SetVelocity(Vec2(direction.x, direction.y) * fireForce);
  // Without this, a timer left from a flight that ended on a hit could switch off the new one
  // early.
  if (lifetime_.valid()) StopCoroutine(lifetime_);
  lifetime_ = StartCoroutine(IEDisable());
}

engine::runtime::Routine BulletJuanController::IEDisable() {
  co_await waitDisable;
  // Forgotten before the object goes off, so the next Shoot does not try to stop a finished
  // routine.
  lifetime_ = {};
  gameObject().SetActive(false);
}

void BulletJuanController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!gameObject().activeInHierarchy()) return;
  GameObject& hit = other.gameObject();
  bool heroSide = EnemyBase::IsHeroSide(hit);
  // These count even when their collider is a trigger; the filter below applies to the rest.
  bool target = heroSide || hit.CompareTag("BinGift") || hit.CompareTag("Obstacle");
  // Untagged triggers (enemies, the shooter among them, shots, pickups, checkpoints) are not in
  // the way: no impact on them. Untagged solid things (walls, closed gates) show one.
  if (!target && (other.isTrigger() || hit.GetComponentInParent<EnemyBase>())) return;
  ObjectPooling* pools = ObjectPooling::THIS;
  if (pools) {
    if (GameObject* impact = pools->GetPooledObject("EffectBulletJuan")) {
      impact->transform().SetPosition(transform().position() +
                                      engine::runtime::Random::insideUnitCircle() * 0.2f);
      impact->SetActive(true);
    }
  }
  // Without pools there is no sound either, yet the hero is still hurt and the shot still ends.
  SoundManager* sound = pools ? pools->SoundManager : nullptr;
  if (heroSide) {
    if (sound) sound->BulletHitSound();
    if (PlayerController::THIS) PlayerController::THIS->TakeDmg(m_dmg);
  } else if (hit.CompareTag("BinGift")) {
    // A bin only gets its sound here; this shot passes it no damage.
    if (sound) sound->PlaySoundFX(sound->audioHitObjectDestroy, false);
  } else if (hit.CompareTag("Obstacle")) {
    if (sound) sound->PlaySoundFX(sound->audioHitObjectNotDestroy, false);
  } else {
    // An untagged solid wall gets here: its impact is already placed, and the shot stays active.
    return;  // flies on through anything else
  }
  gameObject().SetActive(false);
}

}  // namespace game
