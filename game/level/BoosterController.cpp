/*
 * Runs a breakable box from its first hit to the release of its content. TakeDmg only records the
 * wanted state in nextEnemyState; OnUpdate compares it with currentEnemyState and fires the
 * animator triggers once per change. ChangeNewState puts the request back to Idle, so that a later
 * hit counts as a change again. Death ends in Explosion, reached through the animator event
 * registered in Awake or through IEBreak when there is no animator controller.
 */
#include "game/level/BoosterController.h"

#include "engine/anim/Animator.h"
#include "engine/io/Preferences.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/core/ObjectPooling.h"
#include "game/core/StaticValue.h"
#include "game/level/LevelBody.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"

namespace game {

namespace {

constexpr float kDamagedLook = 0.5f;  // above this share of health a hit shows the normal reaction
// Without a break animation the content comes out after this long.
constexpr float kBreakTime = 0.35f;

}  // namespace

void BoosterController::Awake() {
  // The starting health becomes the full amount, replacing any loaded maxHealth, so TakeDmg
  // measures its share against what the box really began with.
  maxHealth = health;
  if (!m_animatior) m_animatior = GetComponent<engine::anim::Animator>();
  if (!m_collider2D) m_collider2D = LevelBody::ColliderOf(gameObject());
  if (!parExplosion && transform().childCount() > 0)
    parExplosion = transform().GetChild(0)->gameObject().GetComponent<engine::render::ParticleSystem>();
  if (m_animatior) m_animatior->RegisterEvent("Explosion", [this] { Explosion(); });
}

void BoosterController::Update() {
  if (isDead) return;
  OnUpdate();
}

void BoosterController::TakeDmg(float dmg, engine::runtime::Vec3 direction) {
  // Death is requested here but isDead is set later in OnUpdate, so both are tested to ignore
  // shots that land in between.
  if (isDead || nextEnemyState == EnemyState::Dead) return;
  health -= dmg;
  if (health > 0) {
    Push(direction, kBreakablePush);
    PlayHitFeedback();
    // With maxHealth 100, a hit that leaves 70 gives 0.7 and the normal Hit; one that leaves
    // exactly 50 gives 0.5, which is not above the limit, so Hit2. A maxHealth of 0 also gives
    // Hit2, without dividing.
    nextEnemyState = maxHealth > 0 && health / maxHealth > kDamagedLook ? EnemyState::Hit : EnemyState::Hit2;
    return;
  }
  nextEnemyState = EnemyState::Dead;
  // Done at once rather than in OnUpdate, so the collider is already off while the death waits for
  // its turn.
  if (m_collider2D) m_collider2D->SetEnabled(false);
  gameObject().SetLayer(0);
}

void BoosterController::OnUpdate() {
  // Repeated hits of the same kind stop here until ChangeNewState has returned the request to Idle
  // and an update has taken it over.
  if (nextEnemyState == currentEnemyState) return;
  currentEnemyState = nextEnemyState;
  engine::anim::Animator* a = m_animatior;
  switch (currentEnemyState) {
    case EnemyState::Hit:
      if (a) {
        // Clearing the other triggers keeps an unconsumed one from starting a stale reaction after
        // this one.
        a->ResetTrigger("Die");
        a->SetTrigger("Hit");
        a->ResetTrigger("Hit2");
      }
      break;
    case EnemyState::Hit2:
      if (a) {
        a->ResetTrigger("Die");
        a->SetTrigger("Hit2");
        a->ResetTrigger("Hit");
      }
      break;
    case EnemyState::Dead: {
      isDead = true;
      if (a) {
        a->SetTrigger("Die");
        a->ResetTrigger("Hit");
        a->ResetTrigger("Hit2");
      }
      // The break: the box shudders and bursts; the content comes out at the end.
      if (engine::runtime::Transform* visual = transform().Find("Visual")) {
        // Ends tweens still running on the visual, so they don't fight the break over scale and
        // rotation.
        engine::tween::TweenManager::Instance().Kill(visual);
        // The two steps last 0.14 s and 0.21 s, together the 0.35 s that IEBreak waits.
        engine::tween::Tweens::NewSequence()
            .Append(engine::tween::DOScale(*visual, engine::runtime::Vec2{1.2f, 0.8f}, kBreakTime * 0.4f))
            .Join(engine::tween::DOLocalRotate(*visual, 8, kBreakTime * 0.4f))
            .Append(engine::tween::DOScale(*visual, engine::runtime::Vec2{0.9f, 1.25f}, kBreakTime * 0.6f))
            .Join(engine::tween::DOLocalRotate(*visual, -6, kBreakTime * 0.6f))
            .SetTarget(visual);
      }
      // Without a controller no animation can raise the "Explosion" event, so the coroutine calls
      // Explosion instead.
      if (!a || !a->runtimeAnimatorController()) StartCoroutine(IEBreak());
      break;
    }
    default:
      break;
  }
}

void BoosterController::ChangeNewState(EnemyState enemyState) {
  // BoosterHitFMS passes Hit for the reaction that ended, and the request becomes Idle whether it
  // was Hit or Hit2. A requested death stays.
  if (enemyState == EnemyState::Hit && nextEnemyState != EnemyState::Dead) nextEnemyState = EnemyState::Idle;
}

engine::runtime::Routine BoosterController::IEBreak() {
  co_await engine::runtime::WaitForSeconds{kBreakTime};
  Explosion();
}

const char* BoosterController::DropPoolName(ObstacleType type) {
  switch (type) {
    case ObstacleType::Fridge:
      return "DropX2Damage";
    case ObstacleType::Payphone:
      return "DropX2MoveSpeed";
    case ObstacleType::Electric:
      return "DropX2AttackSpeed";
    case ObstacleType::HealBox:
      return "DropX2Health";
    case ObstacleType::DeathBox:
      return "DeathBoxDrop";
    case ObstacleType::BarrelExplosion:
      return "BarrelExplosion";
  }
  // A value outside the listed kinds has no pool, and Explosion then releases nothing.
  return nullptr;
}

void BoosterController::Explosion() {
  // Keeps the content from being released twice if the animation event fires more than once.
  if (exploded_) return;
  exploded_ = true;
  ShakeCamera(kBreakShakePreset);
  PlayFx(audioExplosion);
  if (parExplosion) parExplosion->Play();
  if (engine::runtime::Transform* visual = transform().Find("Visual")) {
    engine::tween::TweenManager::Instance().Kill(visual);
    visual->gameObject().SetActive(false);
  }
  if (engine::runtime::Transform* broken = transform().Find("Broken")) broken->gameObject().SetActive(true);

  const char* pool = DropPoolName(obstacleType);
  if (pool && ObjectPooling::THIS) {
    if (engine::runtime::GameObject* drop = ObjectPooling::THIS->GetPooledObject(pool)) {
      // The drop is placed before it is activated, so its enable code already sees the final
      // position.
      drop->transform().SetPosition(transform().position());
      drop->SetActive(true);
    }
  }

  // The saved key makes this a one-time event across runs: the first broken DeathBox writes it,
  // and later ones find it and skip the log. It is written even when no logger is present.
  if (obstacleType == ObstacleType::DeathBox && !engine::io::Preferences::HasKey(StaticValue::DeadBox)) {
    engine::io::Preferences::SetInt(StaticValue::DeadBox, 1);
    engine::io::Preferences::Save();
    if (ObjectPooling::FirebaseLogEvent) {
      const std::string version =
          ObjectPooling::THIS ? ObjectPooling::THIS->versionCode : std::string("1.0.0");
      ObjectPooling::FirebaseLogEvent->LogEventWithString(AnalyticsEvents::TutorialComplete(version, 2));
    }
  }
}

}  // namespace game
