/*
 * Turns an activated blast into a short window of trigger damage. OnEnable restarts the camera
 * shake, opens the collider and starts IEBlast, which closes it again after kLiveTime. While it is
 * open, OnTriggerEnter2D passes damage to the enemy or obstacle that owns the touched collider.
 */
#include "game/level/BarrelExplosion.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelBody.h"
#include "game/level/ObstacleBase.h"

namespace game {

void BarrelExplosion::Awake() {
  if (!m_collider) m_collider = LevelBody::ColliderOf(gameObject());
}

void BarrelExplosion::OnEnable() {
  if (auto* follower = engine::render::CameraFollower::Instance()) {
    follower->StopShake();
    follower->Shake(kShakePreset);
  }
  if (m_collider) m_collider->SetEnabled(true);
  StartCoroutine(IEBlast());
}

void BarrelExplosion::OnDisable() {
  // Covers a blast switched off before IEBlast has finished; OnEnable opens the collider again.
  if (m_collider) m_collider->SetEnabled(false);
}

engine::runtime::Routine BarrelExplosion::IEBlast() {
  co_await engine::runtime::WaitForSeconds{kLiveTime};
  if (m_collider) m_collider->SetEnabled(false);
}

void BarrelExplosion::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!m_collider || !m_collider->enabled()) return;
  engine::runtime::GameObject& obj = other.gameObject();
  // Pointing from the struck object toward the blast centre.
  engine::runtime::Vec2 d = transform().position() - obj.transform().position();
  float length = d.Length();
  // With the blast at (0,0) and the object at (3,4), d is (-3,-4), length 5 and direction
  // (-0.6,-0.8). Coinciding positions give a zero vector instead of a division by zero.
  engine::runtime::Vec3 direction =
      length > 0 ? engine::runtime::Vec3(d * (1.0f / length)) : engine::runtime::Vec3{};
  float damage = PlayerController::GetDmgSkillRocket();
  if (obj.layer() == kEnemyLayer) {
    if (auto* enemy = obj.GetComponentInParent<EnemyBase>()) enemy->TakeDmg(damage, direction, true);
  } else if (obj.CompareTag("BinGift") || obj.CompareTag("Obstacle")) {
    if (auto* obstacle = obj.GetComponentInParent<ObstacleBase>()) obstacle->TakeDmg(damage, direction);
  }
}

}  // namespace game
