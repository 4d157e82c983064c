#include "game/enemies/bosses/BoxiBoxController.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/bosses/BoxiBoxAttack.h"
#include "game/hero/PlayerController.h"
#include "game/ui/PopupText.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;

namespace {

constexpr int kDefaultLayer = 0;
constexpr float kJitter = 3.0f;    // the chase's horizontal aim wanders this far
constexpr int kHammerChance = 40;  // percent of the close blows that are the hammer
constexpr int kLeapChance = 5;     // percent per running frame at leap range (rolls 0..4)
constexpr int kStanceRoll = 99;    // the one roll in a hundred that shuts the crate
constexpr float kHitMemory = 3.0f;
constexpr float kSlowMotionDelay = 0.3f;
constexpr float kSlowMotionStart = 0.2f;
// Where on the shut crate a hit's sparks fly: its side towards the shot, about chest high.
constexpr float kSparkSide = 1.2f;
constexpr float kSparkLow = 0.6f;
constexpr float kSparkHigh = 1.7f;

constexpr int kShakeHammer = 0;
constexpr int kShakeSwing = 2;
constexpr int kShakeLeap = 2;
constexpr int kShakeLanding = 6;
constexpr int kShakeDeath = 7;

// Waits until the entry has played through (or track 0 moved on to something else).
Routine WaitComplete(engine::anim::AnimationState* state, engine::anim::TrackEntry* entry) {
  if (!state || !entry) co_return;
  co_await engine::runtime::WaitUntil{
      [state, entry] { return state->GetCurrent(0) != entry || entry->IsComplete(); }};
}

bool IsAttack(EnemyState s) {
  return s == EnemyState::Attack1 || s == EnemyState::Attack2 || s == EnemyState::Attack3;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void BoxiBoxController::OnAwake() {
  // The two body shapes exist before the base looks for a collider, so it takes the open
  // crate's as the one shots hit and adds no box of its own.
  if (!GetComponent<engine::physics::Rigidbody2D>()) {
    auto* body = gameObject().AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    body->SetFreezeRotation(true);
  }
  colliderNormal = gameObject().AddComponent<engine::physics::CapsuleCollider2D>();
  colliderNormal->SetSize(bodySize);
  colliderNormal->SetOffset(bodyOffset);
  colliderNormal->SetIsTrigger(true);
  colliderDefense = gameObject().AddComponent<engine::physics::BoxCollider2D>();
  colliderDefense->SetSize(defenseSize);
  colliderDefense->SetOffset(defenseOffset);
  colliderDefense->SetIsTrigger(true);
  colliderDefense->SetEnabled(false);
  EnemyBase::OnAwake();
  if (m_animator) {
    // The base routes the creeps' attack events to OnAnimationEvent, which here handles only the
    // rig's events: the boss's clip events call its methods directly.
    for (const char* name : {"Attack", "Fire", "Fire2"}) m_animator->UnregisterEvent(name);
    m_animator->RegisterEvent("ShakeAtk1", [this] { ShakeAtk1(); });
    m_animator->RegisterEvent("ShakeAtk2", [this] { ShakeAtk2(); });
    m_animator->RegisterEvent("ShakeAtk3", [this] { ShakeAtk3(); });
    m_animator->RegisterEvent("Explosion", [this] { Explosion(); });
    m_animator->RegisterEvent("DoSlowMotion", [this] { DoSlowMotion(); });
  }
  // The boss has no small gauge: its health is on the boss bar.
  gauge = nullptr;
  if (defenseSpark) parDefenseSpark = defenseSpark->GetComponent<engine::render::ParticleSystem>();
  for (int i = 0; i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    auto* box = child.GetComponent<BoxiBoxAttack>();
    if (!box) continue;
    GameObject** slot = box->boxAttackIndex == BoxAttackIndex::BoxAttack1   ? &boxAttack1
                        : box->boxAttackIndex == BoxAttackIndex::BoxAttack2 ? &boxAttack2
                                                                            : &boxAttack3;
    if (!*slot) *slot = &child;
  }
}

void BoxiBoxController::OverrideEnable() {
  fighting_ = false;
  gameObject().SetLayer(kDefaultLayer);
  PlayMusic(ObjectPooling::THIS && ObjectPooling::THIS->SoundManager
                ? ObjectPooling::THIS->SoundManager->BgBoss.c_str()
                : GameSounds::kBgBoss);
  UseDefenseCollider(false);
  currentEnemyState = nextEnemyState = EnemyState::Idle;
  TakeStatsFromTable();
  if (GameManager::THIS) GameManager::THIS->ShowHpBoss(health, maxHealth);
  // A pooled boss may have left in its stance: a new life starts with the crate open.
  isHitting = isDead = isUsingAttack = isDefense = false;
  timeChangeState = 0;
  if (m_animator) {
    for (const char* t : {"Die", "Hit", "Defense", "Attack1", "Attack2", "Attack3", "IdleToDefense",
                          "DefenseToIdle", "Idle", "Run"}) {
      m_animator->ResetTrigger(t);
    }
  }
  CloseBoxes();
  for (GameObject* fx : {parShockWave, slamDust, crateBurst})
    if (fx) fx->SetActive(false);
  StartCoroutine(IEAppear());
}

void BoxiBoxController::OnDisable() {
  EnemyBase::OnDisable();
  // The slow motion is a routine of this object: ending with it must not leave the game slowed.
  if (slowMotion_.valid()) {
    slowMotion_ = {};
    Time::SetTimeScale(1);
  }
}

Routine BoxiBoxController::IEAppear() {
  if (m_animator) m_animator->SetEnabled(false);
  engine::anim::AnimationState* state = skeletonAnimation ? &skeletonAnimation->animationState() : nullptr;
  Vec3 hero;
  if (HeroPosition(hero)) SetFacingX(transform().position().x > hero.x ? 1 : -1);
  if (state) co_await WaitComplete(state, state->SetAnimation(0, "Appear", false));
  PlaySound(boxiRoar);
  if (state) co_await WaitComplete(state, state->SetAnimation(0, "Threaten", false));
  gameObject().SetLayer(engine::physics::LayerMask::NameToLayer("Enemy"));
  fighting_ = true;
  if (m_animator) m_animator->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Fighting

void BoxiBoxController::OnUpdate() {
  if (!PlayerController::THIS || isDead) return;
  // The entrance plays with the Animator off; the state driver starts with the fight.
  if (!fighting_) return;
  if (!isUsingAttack) FaceHero();
  if (nextEnemyState == currentEnemyState) {
    StepStateMachine();
    return;
  }
  timeChangeState = 0;
  const EnemyState next = nextEnemyState;
  if ((currentEnemyState == EnemyState::Idle || currentEnemyState == EnemyState::Run) && IsAttack(next)) {
    PlaySound(bossLanding);
  }
  currentEnemyState = next;
  auto set = [this](const char* on, std::initializer_list<const char*> off) {
    if (!m_animator) return;
    m_animator->SetTrigger(on);
    for (const char* t : off) m_animator->ResetTrigger(t);
  };
  switch (next) {
    case EnemyState::Idle:
      set("Idle", {"Die", "Hit", "Attack1", "Attack2", "Attack3", "IdleToDefense", "DefenseToIdle", "Run"});
      break;
    case EnemyState::Run:
      set("Run", {"Die", "Hit", "Attack1", "Attack2", "Attack3", "IdleToDefense", "DefenseToIdle", "Idle"});
      break;
    case EnemyState::Hit:
      set("Hit", {"Die", "Attack1", "Attack2", "Attack3", "IdleToDefense", "DefenseToIdle", "Idle", "Run"});
      break;
    case EnemyState::Attack1:
      isUsingAttack = true;
      set("Attack1", {"Die", "Hit", "Attack2", "Attack3", "IdleToDefense", "DefenseToIdle", "Idle", "Run"});
      break;
    case EnemyState::Attack2:
      isUsingAttack = true;
      set("Attack2", {"Die", "Hit", "Attack1", "Attack3", "IdleToDefense", "DefenseToIdle", "Idle", "Run"});
      break;
    case EnemyState::Attack3:
      isUsingAttack = true;
      set("Attack3", {"Die", "Hit", "Attack1", "Attack2", "IdleToDefense", "DefenseToIdle", "Idle", "Run"});
      break;
    case EnemyState::IdleToDefense:
      isDefense = true;
      UseDefenseCollider(true);
      PlaySound(audioIdleToDef);
      // A hit on the last stance may have left "Defense" set: it must not cut this one's curl.
      set("IdleToDefense",
          {"Die", "Hit", "Defense", "Attack1", "Attack2", "Attack3", "DefenseToIdle", "Idle", "Run"});
      break;
    case EnemyState::DefenseToIdle:
      isUsingAttack = false;
      isDefense = false;
      UseDefenseCollider(false);
      PlaySound(audioIdleToDef);
      set("DefenseToIdle", {"Die", "Hit", "Attack1", "Attack2", "Attack3", "IdleToDefense", "Idle", "Run"});
      break;
    case EnemyState::Dead:
      isDead = true;
      set("Die", {"Hit", "Attack1", "Attack2", "Attack3", "IdleToDefense", "DefenseToIdle", "Idle", "Run"});
      break;
    default:
      break;
  }
}

void BoxiBoxController::EnterRun() {
  if (isDead || DeathPending()) return;
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  const Vec3 before = Position();
  const Vec2 aim(hero.x - before.x + Random::Range(-kJitter, kJitter), hero.y - before.y);
  const float len = aim.Length();
  if (len > 0.00001f)
    transform().SetPosition(Vec2(before.x, before.y) + aim / len * (speed * Time::deltaTime()));
  if (std::fabs(hero.y - transform().position().y) >= kLevelTolerance) return;
  const float c = (before - hero).Length();
  if (c < kCloseRange) {
    nextEnemyState = Random::Range(0, 100) < kHammerChance ? EnemyState::Attack1 : EnemyState::Attack2;
  } else if (c < kLeapRange) {
    if (Random::Range(0, 100) < kLeapChance) nextEnemyState = EnemyState::Attack3;
  }
}

void BoxiBoxController::ChangeNewState(EnemyState enemyState) {
  if (isDead || DeathPending()) return;
  const float d = DistanceToHero();
  switch (enemyState) {
    case EnemyState::Idle:
      nextEnemyState = d > kCloseRange ? EnemyState::Run : EnemyState::Attack1;
      break;
    case EnemyState::Run:
      nextEnemyState = d < kCloseRange ? EnemyState::Attack1 : EnemyState::Idle;
      break;
    case EnemyState::Hit:
      if (currentEnemyState == EnemyState::Hit) currentEnemyState = EnemyState::Idle;
      nextEnemyState = d < kCloseRange ? EnemyState::Attack1 : EnemyState::Run;
      break;
    case EnemyState::Attack1:
    case EnemyState::Attack2:
    case EnemyState::Attack3:
      nextEnemyState = d > kCloseRange ? EnemyState::Run : EnemyState::Idle;
      break;
    case EnemyState::IdleToDefense:
      nextEnemyState = EnemyState::DefenseToIdle;
      break;
    default:
      break;
  }
}

void BoxiBoxController::ExitAttackBoss() {
  isUsingAttack = false;
}

void BoxiBoxController::OnAnimationEvent(std::string_view name) {
  if (isDead) return;
  if (name == "BossLanding") {
    ShakeCamera(kShakeLanding);
    PlaySound(bossLanding);
    Pool("SpiderHitAttack3", transform().position());
  } else if (name == "ShockWave") {
    if (parShockWave) {
      parShockWave->SetActive(false);
      parShockWave->SetActive(true);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Strikes

void BoxiBoxController::ShakeAtk1() {
  PlaySound(audioAttack);
  ShakeCamera(kShakeHammer);
  OpenBox(boxAttack1);
  if (boxAttack1) Replay(slamDust, boxAttack1->transform().position());
}

void BoxiBoxController::ShakeAtk2() {
  PlaySound(audioAttack2);
  ShakeCamera(kShakeSwing);
  OpenBox(boxAttack2);
}

void BoxiBoxController::ShakeAtk3() {
  PlaySound(audioAttack3);
  ShakeCamera(kShakeLeap);
  OpenBox(boxAttack3);
}

void BoxiBoxController::OpenBox(GameObject* box) {
  if (!box || isDead) return;
  box->SetActive(false);
  box->SetActive(true);
  StartCoroutine(IECloseBox(box));
}

Routine BoxiBoxController::IECloseBox(GameObject* box) {
  co_await engine::runtime::WaitForSeconds{hitWindow};
  box->SetActive(false);
}

bool BoxiBoxController::StrikeBox(Vec2* centre, Vec2* size) const {
  if (!isUsingAttack || isDead) return false;
  GameObject* obj = currentEnemyState == EnemyState::Attack1   ? boxAttack1
                    : currentEnemyState == EnemyState::Attack2 ? boxAttack2
                    : currentEnemyState == EnemyState::Attack3 ? boxAttack3
                                                               : nullptr;
  const BoxiBoxAttack* box = obj ? obj->GetComponent<BoxiBoxAttack>() : nullptr;
  if (!box) return false;
  const Vec2 at = transform().position();
  *centre = Vec2(at.x + box->restX() * FacingX() + box->offset.x,
                 at.y + obj->transform().localPosition().y + box->offset.y);
  *size = box->size;
  return true;
}

void BoxiBoxController::Replay(GameObject* fx, Vec2 at) {
  if (!fx) return;
  fx->SetActive(false);
  fx->transform().SetPosition(at);
  fx->SetActive(true);
}

void BoxiBoxController::CloseBoxes() {
  for (GameObject* box : {boxAttack1, boxAttack2, boxAttack3})
    if (box) box->SetActive(false);
}

void BoxiBoxController::UseDefenseCollider(bool defense) {
  if (colliderNormal) colliderNormal->SetEnabled(!defense);
  if (colliderDefense) colliderDefense->SetEnabled(defense);
}

// ---------------------------------------------------------------------------------------------
// Hits and death

void BoxiBoxController::TakeDmg(float dmg, Vec3 dir, bool /*isPlayerBuller*/) {
  if (isDead || !std::isfinite(dmg)) return;
  PlaySound(audioHit);
  timePlayHitSound = static_cast<float>(Time::time());
  engine::runtime::Log::Info("Health:", health, "_______DMG:", dmg);
  const Vec3 pos = Position();
  if (isDefense) {
    PlaySound(audioDef);
    SparkOnCrate(dir);
  } else {
    health -= dmg;
    if (ObjectPooling::THIS) {
      if (GameObject* popup = ObjectPooling::THIS->GetPooledObject("DmgPopup")) {
        popup->transform().SetPosition(Vec2(pos.x + Random::Range(-0.5f, 0.5f), pos.y));
        popup->SetActive(true);
        if (auto* text = popup->GetComponent<PopupText>()) text->ShowDmg(dmg, false);
      }
    }
  }
  if (health <= 0) {
    DoSlowMotion();
    PlaySound(audioDie);
    PlayMusic(ObjectPooling::THIS && ObjectPooling::THIS->SoundManager
                  ? ObjectPooling::THIS->SoundManager->BgmIngame.c_str()
                  : GameSounds::kBgmIngame);
    if (GameManager::THIS) {
      GameManager::THIS->DropExpCoin(enemyID, pos);
      GameManager::THIS->BossDie();
    }
    nextEnemyState = EnemyState::Dead;
    gameObject().SetLayer(kDefaultLayer);
    CloseBoxes();
    return;
  }
  if (GameManager::THIS) GameManager::THIS->ShowHpBoss(health, maxHealth);
  if (isHitting) {
    if (isDefense) {
      if (m_animator) m_animator->SetTrigger("Defense");
    } else if (Random::Range(0, 100) == kStanceRoll && !isUsingAttack) {
      nextEnemyState = EnemyState::IdleToDefense;
      isUsingAttack = false;
    }
  } else {
    isHitting = true;
    StartCoroutine(IEHitMemory());
    if (isDefense) return;
    if (!isUsingAttack) nextEnemyState = EnemyState::Hit;
  }
  if (!isDefense && hurtFlashEffect) hurtFlashEffect->Flash();
}

Routine BoxiBoxController::IEHitMemory() {
  co_await engine::runtime::WaitForSeconds{kHitMemory};
  CallExitHitting();
}

void BoxiBoxController::SparkOnCrate(Vec3 dir) {
  if (!parDefenseSpark) return;
  // The shot flew along dir, so it struck the side it came from.
  const float side = dir.x > 0 ? -1.0f : dir.x < 0 ? 1.0f : FacingX() > 0 ? -1.0f : 1.0f;
  parDefenseSpark->transform().SetLocalPosition(
      Vec2(side * kSparkSide, Random::Range(kSparkLow, kSparkHigh)));
  parDefenseSpark->Emit(6);
}

void BoxiBoxController::Explosion() {
  PlaySound(audioExplosion);
  // In the middle of the crate, which is what blows apart, rather than at its feet.
  Pool("EffectRocket", transform().position() + bodyOffset);
  Replay(crateBurst, transform().position() + bodyOffset);
  ShakeCamera(kShakeDeath);
}

void BoxiBoxController::DoSlowMotion() {
  if (slowMotion_.valid()) StopCoroutine(slowMotion_);
  slowMotion_ = StartCoroutine(IESlowMotion());
}

Routine BoxiBoxController::IESlowMotion() {
  co_await engine::runtime::WaitForSeconds{kSlowMotionDelay};
  PlaySound(audioDie);
  const float step = std::isfinite(slowdownFactor) && slowdownFactor > 0 ? slowdownFactor : 0.005f;
  float t = kSlowMotionStart;
  Time::SetTimeScale(t);
  while (t < 1) {
    co_await engine::runtime::NextFrame{};
    // Someone else took the clock (the pause or revive panel): leave it to them.
    if (Time::timeScale() != t) {
      slowMotion_ = {};
      co_return;
    }
    t = std::min(t + step, 1.0f);
    Time::SetTimeScale(t);
  }
  Time::SetTimeScale(1);
  slowMotion_ = {};
}

// ---------------------------------------------------------------------------------------------
// Helpers

void BoxiBoxController::ShakeCamera(int preset) const {
  if (auto* follower = engine::render::CameraFollower::Instance()) {
    follower->StopShake();
    follower->Shake(preset);
  }
}

void BoxiBoxController::Pool(const char* name, Vec2 at) const {
  if (!ObjectPooling::THIS) return;
  if (GameObject* obj = ObjectPooling::THIS->GetPooledObject(name)) {
    obj->transform().SetPosition(at);
    obj->SetActive(true);
  }
}

void BoxiBoxController::PlayMusic(const char* name) const {
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlaySoundBG(name, true);
}

}  // namespace game
