/*
 * Runs the life of an enemy from waking to death through two state fields. Damage, timers and
 * ChangeNewState write nextEnemyState; OnUpdate faces the hero, then StepStateMachine copies the
 * request into currentEnemyState and fires the Animator triggers. Enabling refills the stats and
 * puts both fields back to Idle, while the references found in OnAwake are kept. Attack moments
 * arrive separately, as named animation events routed to OnAnimationEvent. The health gauge has
 * its own coroutine, and its skeleton may become ready late, so the wanted alpha is stored until
 * it can be applied.
 */
#include "game/enemies/EnemyBase.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Event.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGauge.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/level/WallColision.h"
#include "game/ui/PopupText.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {

constexpr float kStrikeDistance = 1.5f;
constexpr int kDefaultLayer = 0;
constexpr float kRecoilTime = 0.01f;
constexpr float kHitWindow = 0.1f;
constexpr float kGaugeHold = 2.0f;
constexpr int kSniperRifle = 4;  // GunType::AWP

// Finite stats only: a bad table value must not turn an enemy into NaN.
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

void EnemyBase::Awake() {
  OnAwake();
}

void EnemyBase::OnEnable() {
  OverrideEnable();
}

void EnemyBase::Start() {
  ResolveGauge();
}

void EnemyBase::Update() {
  if (!skeletonGauge) ResolveGauge();
  OnUpdate();
}

void EnemyBase::ResolveGauge() {
  if (skeletonGauge || !gaugeSkeleton_ || !gaugeSkeleton_->valid()) return;
  skeletonGauge = &gaugeSkeleton_->skeleton();
  skeletonGauge->SetAlpha(gaugeAlpha_);
}

void EnemyBase::OnDisable() {
  corountineGauge = {};
}

void EnemyBase::OnAwake() {
  m_animator = GetComponent<engine::anim::Animator>();
  skeletonAnimation = GetComponent<engine::anim::SkeletonAnimation>();
  // An unusable rig is dropped here, so a null check is enough elsewhere and facing falls back to
  // facing_.
  if (skeletonAnimation && !skeletonAnimation->valid()) skeletonAnimation = nullptr;
  Vec2 c = Random::insideUnitCircle() * 0.3f;
  pointCircle = Vec3(c.x, c.y, 0);
  hurtFlashEffect = GetComponent<engine::anim::HurtFlashEffect>();
  gauge = nullptr;
  skeletonGauge = nullptr;
  // Only the first child is searched for the gauge, so the order of children in the prefab
  // matters.
  if (transform().childCount() > 0) {
    engine::runtime::GameObject& first = transform().GetChild(0)->gameObject();
    gauge = first.GetComponent<engine::anim::SkeletonGauge>();
    gaugeSkeleton_ = first.GetComponent<engine::anim::SkeletonAnimation>();
  }
  collider2DBox = GetComponent<engine::physics::Collider2D>();
  if (!collider2DBox) {
    // Kinematic, so contacts with the hero's kinematic body and with static walls are reported.
    if (!GetComponent<engine::physics::Rigidbody2D>()) {
      auto* body = gameObject().AddComponent<engine::physics::Rigidbody2D>();
      body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
      body->SetFreezeRotation(true);
    }
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(bodySize);
    box->SetOffset(bodyOffset);
    box->SetIsTrigger(true);
    collider2DBox = box;
  }
  if (skeletonAnimation) {
    skeletonAnimation->animationState().AddEventListener(
        [this](engine::anim::TrackEntry&, const engine::anim::Event& e) { OnAnimationEvent(e.name()); });
  }
  if (m_animator) {
    // Only "Attack" is handled in this class; the other names are there for overrides of
    // OnAnimationEvent. The captured pointer stays valid because string literals live for the
    // whole program.
    for (const char* name : {"Attack", "Fire", "Fire2"})
      m_animator->RegisterEvent(name, [this, name] { OnAnimationEvent(name); });
  }
}

void EnemyBase::OverrideEnable() {
  RestartAnimator();
  isHitting = false;
  isDead = false;
  gameObject().SetLayer(engine::physics::LayerMask::NameToLayer("Enemy"));
  TakeStatsFromTable();
  SetFacingX(1);
  // With both fields equal, the driver sees no pending request, so no Idle trigger is fired and
  // the Animator stays in the entry state RestartAnimator gave it.
  currentEnemyState = nextEnemyState = EnemyState::Idle;
  ResetAllTriggers();
  if (gauge) {
    gauge->fillPercent = 1;
    SetGaugeAlpha(0);
  }
}

void EnemyBase::OnUpdate() {
  if (!PlayerController::THIS || isDead) return;
  FaceHero();
  StepStateMachine();
}

bool EnemyBase::StepStateMachine() {
  if (nextEnemyState != currentEnemyState) {
    timeChangeState = 0;
    currentEnemyState = nextEnemyState;
    ApplyStateTriggers(currentEnemyState);
    return true;
  }
  timeChangeState += Time::deltaTime();
  if (timeChangeState >= timeNotChangeState) {
    timeChangeState = 0;
    // The toggle only files a request; the next call applies it. With the default of 2 s, Idle
    // asks for Run after two seconds, and any other state left that long asks for Idle.
    nextEnemyState = currentEnemyState == EnemyState::Idle ? EnemyState::Run : EnemyState::Idle;
  }
  return false;
}

void EnemyBase::TakeDmg(float dmg, Vec3 dir, bool /*isPlayerBuller*/) {
  if (isDead) return;
  // A NaN would make health NaN, and the test for health below 1 would then stay false, leaving an
  // enemy that cannot die.
  if (!std::isfinite(dmg)) return;
  health -= dmg;
  Vec3 pos = Position();
  if (ObjectPooling::THIS) {
    static PoolName popups{"DmgPopup"};
    if (engine::runtime::GameObject* popup = ObjectPooling::THIS->GetPooledObject(popups)) {
      popup->transform().SetPosition(Vec2(pos.x + Random::Range(-0.5f, 0.5f), pos.y));
      popup->SetActive(true);
      if (auto* text = popup->GetComponent<PopupText>()) text->ShowDmg(dmg, false);
    }
  }
  // Death comes below 1, not at 0: health 10 less 9.5 leaves 0.5 and kills, while exactly 1
  // survives.
  if (health < 1) {
    engine::runtime::Log::Info("Dead");
    PlaySound(audioDie);
    if (GameManager::THIS) GameManager::THIS->DropExpCoin(enemyID, pos);
    nextEnemyState = EnemyState::Dead;
    gameObject().SetLayer(kDefaultLayer);
    if (PlayerController::THIS && PlayerController::THIS->indexGunUsing == kSniperRifle &&
        ObjectPooling::THIS) {
      if (engine::runtime::GameObject* blast = ObjectPooling::THIS->GetPooledObject("EffectBulletBomb")) {
        blast->transform().SetPosition(Vec2(pos.x + Random::Range(-0.5f, 0.5f), pos.y));
        blast->SetActive(true);
      }
    }
    if (corountineGauge.valid()) {
      StopCoroutine(corountineGauge);
      corountineGauge = {};
      SetGaugeAlpha(0);
    }
    return;
  }
  if (gauge) gauge->fillPercent = maxHealth > 0 ? std::clamp(health / maxHealth, 0.0f, 1.0f) : 0.0f;
  ShowHideGauge();
  // Sound and recoil happen once per hit window, while the popup, gauge and flash react to each
  // hit survived.
  if (!isHitting) {
    PlaySound(audioHit);
    isHitting = true;
    float len = dir.Length();
    // Only the x part of the unit direction is used: dir (3, 4) gives 0.6, and with recoilValue
    // 0.15 a shove of 0.09. A near-zero or non-finite length gives 0, so no tween starts.
    float ux = len > 0.00001f && std::isfinite(len) ? dir.x / len : 0.0f;
    if (ux != 0 && recoilValue != 0) {
      engine::tween::DOMoveX(transform(), transform().position().x + ux * recoilValue, kRecoilTime)
          .SetEase(engine::tween::Ease::OutCirc);
    }
  }
  if (hurtFlashEffect) hurtFlashEffect->Flash();
  nextEnemyState = EnemyState::Hit;
  // Each hit survived starts its own timer and the first to end reopens the window: after hits at
  // 0 and 0.05 s, isHitting clears at about 0.1 s.
  StartCoroutine(IEExitHitting());
}

void EnemyBase::EnterRun() {}

void EnemyBase::ChangeNewState(EnemyState enemyState) {
  if (DeathPending()) return;
  // Without a hero the distance is infinite, so Idle, Hit and Attack1 lead to Run. At exactly 1.5,
  // Idle picks Attack1, whereas Run picks Idle and Hit picks Run.
  float d = DistanceToHero();
  switch (enemyState) {
    case EnemyState::Idle:
      nextEnemyState = d > kStrikeDistance ? EnemyState::Run : EnemyState::Attack1;
      break;
    case EnemyState::Run:
      nextEnemyState = d < kStrikeDistance ? EnemyState::Attack1 : EnemyState::Idle;
      break;
    case EnemyState::Hit:
      // Leaving Hit here lets a new hit before the next driver step count as a change; if the
      // field still held Hit, that request would match it and fire no trigger.
      if (currentEnemyState == EnemyState::Hit) currentEnemyState = EnemyState::Idle;
      nextEnemyState = d < kStrikeDistance ? EnemyState::Attack1 : EnemyState::Run;
      break;
    case EnemyState::Attack1:
      nextEnemyState = d > kStrikeDistance ? EnemyState::Run : EnemyState::Idle;
      break;
    default:
      break;
  }
}

Vec3 EnemyBase::ConvertPoint(Vec3 pos) {
  pos.y = std::clamp(pos.y, kBandBottom, kBandTop);
  return pos;
}

void EnemyBase::UpdateIdle() {}

void EnemyBase::ExitAttackBoss() {}

float EnemyBase::GetDmgSkill(int /*boxIndex*/) {
  return isDead ? 0.0f : damage;
}

void EnemyBase::Attack() {}

void EnemyBase::EnterSpawnEnemy() {
  if (collider2DBox) collider2DBox->SetEnabled(false);
}

void EnemyBase::ExitSpawnEnemy() {
  if (collider2DBox) collider2DBox->SetEnabled(true);
}

void EnemyBase::ShowHideGauge() {
  SetGaugeAlpha(1);
  // Stops the older fade first, since two running at once would both write the alpha.
  if (corountineGauge.valid()) StopCoroutine(corountineGauge);
  corountineGauge = StartCoroutine(IEGaugeFade());
}

void EnemyBase::StopHurt() {
  if (corountineGauge.valid()) StopCoroutine(corountineGauge);
  corountineGauge = {};
}

void EnemyBase::CallExitHitting() {
  isHitting = false;
}

float EnemyBase::FacingX() const {
  if (skeletonAnimation) return skeletonAnimation->skeleton().scaleX < 0 ? -1.0f : 1.0f;
  return facing_;
}

void EnemyBase::SetFacingX(float sign) {
  facing_ = sign < 0 ? -1.0f : 1.0f;
  if (skeletonAnimation) {
    engine::anim::Skeleton& sk = skeletonAnimation->skeleton();
    // Taking the absolute value first keeps the rig's size: -0.5 with facing 1 becomes 0.5.
    sk.scaleX = std::fabs(sk.scaleX) * facing_;
  }
}

void EnemyBase::OnAnimationEvent(std::string_view name) {
  if (name == "Attack") Attack();
}

Vec2 EnemyBase::AnchorPosition(std::string_view bone, const engine::runtime::Transform* fallback) const {
  if (skeletonAnimation && skeletonAnimation->skeleton().FindBone(bone)) {
    return skeletonAnimation->BoneWorldPosition(bone);
  }
  return fallback ? fallback->position() : transform().position();
}

void EnemyBase::ApplyStateTriggers(EnemyState state) {
  if (!m_animator) return;
  auto set = [this](const char* on, std::initializer_list<const char*> off) {
    m_animator->SetTrigger(on);
    // Clears triggers left over from earlier requests, which could otherwise start a transition
    // out of the new state.
    for (const char* t : off) m_animator->ResetTrigger(t);
  };
  switch (state) {
    case EnemyState::Idle:
      set("Idle", {"Run", "Hit", "Attack"});
      break;
    case EnemyState::Run:
      set("Run", {"Idle", "Hit", "Attack"});
      break;
    case EnemyState::Hit:
      set("Hit", {"Run", "Idle", "Attack"});
      break;
    case EnemyState::Attack1:
      set("Attack", {"Run", "Hit", "Idle"});
      break;
    case EnemyState::Dead:
      set("Die", {"Attack", "Run", "Hit", "Idle"});
      break;
    default:
      break;
  }
}

void EnemyBase::ResetAllTriggers() {
  if (!m_animator) return;
  for (const char* t : {"Idle", "Run", "Hit", "Attack", "Die"}) m_animator->ResetTrigger(t);
}

void EnemyBase::RestartAnimator() {
  if (!m_animator) return;
  m_animator->Rebind();
  m_animator->Update(0);
}

void EnemyBase::TakeStatsFromTable() {
  GameManager* gm = GameManager::THIS;
  if (!gm) return;
  const EnemyDataElement* row = gm->enemyData.GetDataEnemy(enemyID);
  if (!row) {
    engine::runtime::Log::Warning("enemy ", EnumName(enemyID), ": no row in the enemy table");
    return;
  }
  float moveSpeed = std::max(0.0f, Finite(row->moveSpeed, 0));
  // Gives enemies of one kind different speeds: 2 in the table yields 1.5 to 2.5, and 0.2 yields 0
  // to 0.7 because the negative end is cut off.
  speed = std::max(0.0f, Random::Range(moveSpeed - 0.5f, moveSpeed + 0.5f));
  // A non-finite result falls back to 1, the lowest health that is not already below the death
  // threshold.
  maxHealth = health = Finite(row->health * gm->GetYValueWave(), 1);
  damage = Finite(row->damage * gm->GetXValueWave(), 0);
}

bool EnemyBase::HeroPosition(Vec3& out) const {
  if (!PlayerController::THIS) return false;
  Vec2 p = PlayerController::THIS->transform().position();
  out = Vec3(p.x, p.y, 0);
  return true;
}

Vec3 EnemyBase::Position() const {
  Vec2 p = transform().position();
  return Vec3(p.x, p.y, 0);
}

float EnemyBase::DistanceToHero() const {
  Vec3 hero;
  if (!HeroPosition(hero)) return INFINITY;
  return (Position() - hero).Length();
}

void EnemyBase::FaceHero() {
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  float x = transform().position().x;
  float facing = FacingX();
  // Equal x matches neither branch, so an enemy in line with the hero keeps its facing instead of
  // flipping each frame.
  if (x > hero.x && facing == -1) {
    SetFacingX(1);
  } else if (x < hero.x && facing == 1) {
    SetFacingX(-1);
  }
}

void EnemyBase::SetGaugeAlpha(float alpha) {
  // Stored even when the skeleton is not ready, because ResolveGauge applies it on first success.
  gaugeAlpha_ = alpha;
  ResolveGauge();
  if (skeletonGauge) skeletonGauge->SetAlpha(alpha);
}

void EnemyBase::PlaySound(const std::string& clip) const {
  if (clip.empty() || !ObjectPooling::THIS || !ObjectPooling::THIS->SoundManager) return;
  ObjectPooling::THIS->SoundManager->PlaySoundFX(clip, false);
}

void EnemyBase::MoveTowards(Vec3 target) {
  Vec2 pos = transform().position();
  Vec2 diff(target.x - pos.x, target.y - pos.y);
  float len = diff.Length();
  if (len < 0.00001f) return;
  // An offset of (3, 4) gives direction (0.6, 0.8); at speed 2 and a frame of 0.02 s the step is
  // 0.04 long. The early return above avoids dividing by a near-zero length.
  transform().SetPosition(pos + diff / len * (speed * Time::deltaTime()));
}

bool EnemyBase::IsHeroSide(engine::runtime::GameObject& obj) {
  if (obj.CompareTag("Player")) return true;
  if (!IsDefenseMode() || obj.layer() != engine::physics::LayerMask::NameToLayer("Wall")) return false;
  // This test has a side effect: it flashes the wall piece, so call it once per contact.
  if (auto* piece = obj.GetComponent<WallColision>()) piece->Flash();
  return true;
}

bool EnemyBase::IsDefenseMode() {
  return ObjectPooling::THIS && ObjectPooling::THIS->fightMode == static_cast<int>(FightMode::Defense);
}

engine::runtime::Routine EnemyBase::IEGaugeFade() {
  co_await engine::runtime::WaitForSeconds{kGaugeHold};
  float t = 1;
  while (t > 0) {
    t -= Time::deltaTime();
    SetGaugeAlpha(std::max(t, 0.0f));
    co_await engine::runtime::NextFrame{};
  }
  SetGaugeAlpha(0);
  // A finished routine must not leave a handle that looks live to ShowHideGauge or TakeDmg.
  corountineGauge = {};
}

engine::runtime::Routine EnemyBase::IEExitHitting() {
  co_await engine::runtime::WaitForSeconds{kHitWindow};
  CallExitHitting();
}

}  // namespace game
