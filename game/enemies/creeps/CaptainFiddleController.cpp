/*
 * Chases a point offset from the hero and blows itself up on touching the hero. Its stats come
 * from its row in the enemy table, scaled by the wave on each activation. It can end in two ways:
 * OnUpdate plays the death when nextEnemyState turns to Dead, and the trigger handler explodes and
 * switches the object off. Both set isDead, which keeps one from following the other.
 */
#include "game/enemies/creeps/CaptainFiddleController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonGauge.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {
constexpr int kExplosionShake = 3;

float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

void CaptainFiddleController::OnAwake() {
  EnemyBase::OnAwake();
  if (!GameManager::THIS) return;
  if (const EnemyDataElement* row = GameManager::THIS->enemyData.GetDataEnemy(enemyID)) {
    float moveSpeed = std::max(0.0f, Finite(row->moveSpeed, 0));
    // A moveSpeed of 3 gives 2.5 to 3.5; for 0.2 the range starts at -0.3, so the outer max keeps
    // the speed from going negative.
    speed = std::max(0.0f, Random::Range(moveSpeed - 0.5f, moveSpeed + 0.5f));
    maxHealth = health = Finite(row->health, 1);
    damage = Finite(row->damage, 0);
  }
}

void CaptainFiddleController::OverrideEnable() {
  // Replaces the base: the runner starts running at once and keeps its state machine as it is.
  if (GameManager::THIS) {
    if (const EnemyDataElement* row = GameManager::THIS->enemyData.GetDataEnemy(enemyID)) {
      float moveSpeed = std::max(0.0f, Finite(row->moveSpeed, 0));
      speed = std::max(0.0f, Random::Range(moveSpeed - 0.5f, moveSpeed + 0.5f));
      // Computed from the table row, not from the current health, so the wave factor does not pile
      // up when the object is reused.
      maxHealth = health = Finite(row->health * GameManager::THIS->GetYValueWave(), 1);
      damage = Finite(row->damage * GameManager::THIS->GetXValueWave(), 0);
    }
  }
  gameObject().SetLayer(engine::physics::LayerMask::NameToLayer("Enemy"));
  // Setting both alike means OnUpdate sees no change to apply.
  currentEnemyState = nextEnemyState = EnemyState::Run;
  isHitting = false;
  isDead = false;
  if (m_animator) m_animator->ResetTrigger("Die");
  if (gauge) {
    gauge->fillPercent = 1;
    SetGaugeAlpha(0);
  }
}

void CaptainFiddleController::OnUpdate() {
  if (!PlayerController::THIS || isDead) return;
  FaceHero();
  if (nextEnemyState == currentEnemyState) return;
  currentEnemyState = nextEnemyState;
  if (currentEnemyState == EnemyState::Dead) {
    isDead = true;
    if (m_animator) m_animator->SetTrigger("Die");
  }
}

void CaptainFiddleController::EnterRun() {
  Vec3 hero;
  if (isDead || !HeroPosition(hero)) return;
  MoveTowards(hero + pointCircle);
}

void CaptainFiddleController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // A runner already shot down (dying, or killed this frame) does not explode as well.
  if (isDead || nextEnemyState == EnemyState::Dead || !gameObject().activeInHierarchy()) return;
  // Set first, so another contact returns at the check above and OnUpdate no longer plays the
  // death.
  isDead = true;
  StopHurt();
  if (auto* cam = engine::render::CameraFollower::Instance()) {
    cam->StopShake();
    cam->Shake(kExplosionShake);
  }
  PlaySound(audioAttack);
  if (ObjectPooling::THIS) {
    if (engine::runtime::GameObject* boom = ObjectPooling::THIS->GetPooledObject("CaptainFiddleExplosion")) {
      boom->transform().SetPosition(AnchorPosition("core", nullptr));
      boom->SetActive(true);
    }
  }
  if (PlayerController::THIS) PlayerController::THIS->TakeDmg(damage);
  if (GameManager::THIS) GameManager::THIS->CheckClearEnemey();
  StopAllCoroutines();
  // Comes last: the explosion has already been placed from this object's anchor, and the clear
  // check ran with isDead set.
  gameObject().SetActive(false);
}

}  // namespace game
