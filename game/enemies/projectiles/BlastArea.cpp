/*
 * Runs one blast per activation: waking secures a trigger collider, enabling shakes the camera and
 * opens that trigger, and a coroutine shuts it again. Contact inside that window plays the
 * feedback and passes the stored damage to the hero. SetDmg has to come before the contact, since
 * the value is read at that moment.
 */
#include "game/enemies/projectiles/BlastArea.h"

#include "engine/io/Preferences.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/projectiles/ProjectileBody.h"
#include "game/hero/PlayerController.h"

namespace game {

void BlastArea::Awake() {
  EnsureTriggerBody(gameObject(), radius, nullptr, &m_collider);
}

void BlastArea::OnEnable() {
  if (auto* cam = engine::render::CameraFollower::Instance()) {
    // A shake still running from an earlier blast is ended first, so the new preset starts afresh.
    cam->StopShake();
    cam->Shake(shakePreset_);
  }
  if (!m_collider) return;
  // The previous activation left the collider disabled, so a reused blast must switch it back on.
  m_collider->SetEnabled(true);
  StartCoroutine(IECloseCollider());
}

engine::runtime::Routine BlastArea::IECloseCollider() {
  co_await engine::runtime::WaitForSeconds{kHurtWindow};
  if (m_collider) m_collider->SetEnabled(false);
}

void BlastArea::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // Vibration counts as on until the player has saved a setting.
  if (engine::io::Preferences::GetInt("Vibrate", 1) == 1) engine::platform::Haptics::Emphasis();
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->BossHitPlayer();
  if (PlayerController::THIS) PlayerController::THIS->TakeDmg(damage);
}

}  // namespace game
