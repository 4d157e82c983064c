/*
 * Turns a pooled object into a short blast that hurts what enters its trigger. Awake finds the
 * collider and shuts it, and each activation opens it and starts a routine that shuts it again
 * after kDamageWindow. The collider's enabled flag is the shared state: the trigger handler
 * ignores contacts while it is off. Damage is read from PlayerController at the moment of each
 * hit.
 */
#include "game/hero/RocketExplosion.h"

#include "engine/io/Preferences.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/core/StaticValue.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kEnemyLayer = 6;
constexpr int kShakePreset = 10;
}  // namespace

void RocketExplosion::Awake() {
  // The base runs first because the trigger may be made there; looked up earlier, the collider
  // could be missing.
  BulletBase::Awake();
  if (rig) rig->SetVelocity({0, 0});
  m_collider = GetComponent<engine::physics::Collider2D>();
  if (m_collider) m_collider->SetEnabled(false);
}

void RocketExplosion::OnEnable() {
  if (auto* follower = engine::render::CameraFollower::Instance()) {
    // The running shake is ended first so that the blast's own starts fresh.
    follower->StopShake();
    follower->Shake(kShakePreset);
  }
  // Vibration is on by default: only a stored 0 turns it off.
  if (engine::io::Preferences::GetInt(StaticValue::Vibrate, 1) != 0) engine::platform::Haptics::Emphasis();
  if (m_collider) m_collider->SetEnabled(true);
  StartCoroutine(IEDamageWindow());
}

void RocketExplosion::OnDisable() {
  // Covers an object switched off before the window has ended, so it does not keep an open
  // trigger.
  if (m_collider) m_collider->SetEnabled(false);
}

Routine RocketExplosion::IEDamageWindow() {
  co_await engine::runtime::WaitForSeconds{kDamageWindow};
  if (m_collider) m_collider->SetEnabled(false);
}

void RocketExplosion::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!m_collider || !m_collider->enabled()) return;
  GameObject& obj = other.gameObject();
  // From the struck object towards the blast's centre, as the enemies' knock-back expects.
  const Vec2 d = transform().position() - obj.transform().position();
  const float length = d.Length();
  // The vector has the length of fireForce: an offset of (3, 4) with a force of 10 gives (6, 8).
  // Matching centres give zero, avoiding a division by zero.
  m_direction = length > 0 ? Vec3(d * (fireForce / length)) : Vec3{};
  // The layer is tested before the tags, so an object on the enemy layer is treated only as an
  // enemy.
  if (obj.layer() == kEnemyLayer) {
    if (auto* enemy = obj.GetComponentInParent<EnemyBase>())
      enemy->TakeDmg(PlayerController::GetDmgSkillRocket(), m_direction, true);
  } else if (obj.CompareTag("BinGift")) {
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>())
      obstacle->TakeDmg(PlayerController::GetDmgSkillRocket(), m_direction);
  } else if (obj.CompareTag("Obstacle")) {
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(0, m_direction);
  }
}

}  // namespace game
