#include "game/level/BarrelController.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/core/ObjectPooling.h"

namespace game {

void BarrelController::Awake() {
  if (!m_animatior) m_animatior = GetComponent<engine::anim::Animator>();
}

void BarrelController::Update() {
  if (isDead) return;
  OnUpdate();
}

void BarrelController::TakeDmg(float dmg, engine::runtime::Vec3 direction) {
  // The killing shot only requests Dead (isDead follows on the next frame), so further shots in
  // between must not light a second fuse.
  if (isDead || blastStarted_) return;
  health -= dmg;
  if (health > 0) {
    Push(direction, kBreakablePush);
    PlayHitFeedback();
    nextEnemyState = EnemyState::Hit;
    return;
  }
  nextEnemyState = EnemyState::Dead;
  blastStarted_ = true;
  StartCoroutine(IEExplosion());
}

void BarrelController::OnUpdate() {
  if (nextEnemyState == currentEnemyState) return;
  currentEnemyState = nextEnemyState;
  switch (currentEnemyState) {
    case EnemyState::Dead:
      isDead = true;
      if (m_animatior) m_animatior->SetTrigger("Die");
      break;
    case EnemyState::Hit:
      if (m_animatior) m_animatior->SetTrigger("Hit");
      break;
    default:
      break;
  }
}

void BarrelController::ChangeNewState(EnemyState enemyState) {
  // A hit reaction ending never takes back a death already requested.
  if (enemyState == EnemyState::Hit && nextEnemyState != EnemyState::Dead) nextEnemyState = EnemyState::Idle;
}

engine::runtime::Routine BarrelController::IEExplosion() {
  // The fuse: the barrel swells and blinks hot until it goes off.
  engine::runtime::Transform* visual = transform().Find("Visual");
  float elapsed = 0;
  while (elapsed < kBlastDelay) {
    co_await engine::runtime::NextFrame{};
    elapsed += engine::runtime::Time::deltaTime();
    if (visual) {
      float pulse = (static_cast<int>(elapsed * 16) % 2 == 0) ? 1.12f : 1.0f;
      float grow = 1.0f + 0.12f * (elapsed / kBlastDelay);
      visual->SetLocalScale({grow * pulse, grow / pulse});
    }
  }
  PlayFx(audioExplosion);
  if (ObjectPooling::THIS) {
    if (engine::runtime::GameObject* blast = ObjectPooling::THIS->GetPooledObject("BarrelExplosion")) {
      blast->transform().SetPosition(transform().position());
      blast->SetActive(true);
    }
  }
  ShakeCamera(kBlastShakePreset);
  gameObject().SetActive(false);
}

}  // namespace game
