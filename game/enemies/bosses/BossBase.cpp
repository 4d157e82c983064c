/*
 * Carries a boss from its entrance through the fight to its death. BeginBossLife resets the state
 * and clears fighting_; IEEntrance sets it once its clips are done, and until then FightFrame
 * returns false. States change by request: nextEnemyState is set first, and StepUnlessNewState
 * tells the caller when it differs from the current one. Timed work such as hit boxes, hit memory
 * and slow motion runs in coroutines. The slow motion writes the global time scale, so slowMotion_
 * records whether this boss still has a hold on it.
 */
#include "game/enemies/bosses/BossBase.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/ui/PopupText.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;

namespace {

constexpr float kHitMemory = 3.0f;
constexpr float kSlowMotionDelay = 0.3f;
constexpr float kSlowMotionStart = 0.2f;
constexpr float kSlowMotionStep = 0.005f;  // when the designer's step is not a positive number

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void BossBase::OnAwake() {
  EnemyBase::OnAwake();
  if (m_animator) {
    for (const char* name : {"Attack", "Fire", "Fire2"}) m_animator->UnregisterEvent(name);
  }
  gauge = nullptr;
}

void BossBase::OnDisable() {
  EnemyBase::OnDisable();
  // A valid id means the slowdown is waiting or running. Otherwise the time scale is left alone,
  // so disabling a boss does not undo a pause set elsewhere.
  if (slowMotion_.valid()) {
    slowMotion_ = {};
    Time::SetTimeScale(1);
  }
}

void BossBase::BeginBossLife() {
  fighting_ = false;
  gameObject().SetLayer(kDefaultLayer);
  PlayBossMusic(true);
  // Both are set together, so StepUnlessNewState finds no switch left over from an earlier life.
  currentEnemyState = nextEnemyState = EnemyState::Idle;
  TakeStatsFromTable();
  // Comes after TakeStatsFromTable, because the bar is given the current health and maxHealth.
  ShowBossHealth();
  isHitting = isDead = false;
  timeChangeState = 0;
}

Routine BossBase::WaitComplete(engine::anim::AnimationState* state, engine::anim::TrackEntry* entry) {
  if (!state || !entry) co_return;
  // The track test comes first and short-circuits, so the entry is not touched once track 0 has
  // moved on.
  co_await engine::runtime::WaitUntil{
      [state, entry] { return state->GetCurrent(0) != entry || entry->IsComplete(); }};
}

bool BossBase::IsAttack(EnemyState s) {
  return s == EnemyState::Attack1 || s == EnemyState::Attack2 || s == EnemyState::Attack3;
}

Routine BossBase::IEEntrance(const char* first, const std::string* roar, const char* second) {
  if (m_animator) m_animator->SetEnabled(false);
  engine::anim::AnimationState* state = skeletonAnimation ? &skeletonAnimation->animationState() : nullptr;
  Vec3 hero;
  // Facing 1 means left: a boss at x 5 with the hero at x 2 gets 1, and with the hero at x 8 it
  // gets -1.
  if (HeroPosition(hero)) SetFacingX(transform().position().x > hero.x ? 1 : -1);
  if (state) co_await WaitComplete(state, state->SetAnimation(0, first, false));
  if (roar) PlaySound(*roar);
  if (state && second) co_await WaitComplete(state, state->SetAnimation(0, second, false));
  // Layer and flag change only after both clips, so the boss cannot fight during its entrance; the
  // Animator comes back last, when FightFrame can already pass.
  SetLayerEnemy(true);
  fighting_ = true;
  if (m_animator) m_animator->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Fighting

bool BossBase::FightFrame(bool usingAttack) {
  if (!PlayerController::THIS || isDead) return false;
  if (!fighting_) return false;
  // An attack under way keeps the facing it started with, even if the hero runs past.
  if (!usingAttack) FaceHero();
  return true;
}

bool BossBase::StepUnlessNewState() {
  if (nextEnemyState == currentEnemyState) {
    StepStateMachine();
    return true;
  }
  // The caller must now make the switch; until the two states match, each call lands here and the
  // clock stays at 0.
  timeChangeState = 0;
  return false;
}

void BossBase::SwitchTrigger(const char* on, std::span<const char* const> all) {
  if (!m_animator) return;
  m_animator->SetTrigger(on);
  // Compared as text, since equal names may sit at different addresses. Clearing the others keeps
  // an older unused trigger from firing after this one.
  for (const char* t : all)
    if (std::string_view(t) != on) m_animator->ResetTrigger(t);
}

void BossBase::ResetTriggers(std::span<const char* const> all) {
  if (!m_animator) return;
  for (const char* t : all) m_animator->ResetTrigger(t);
}

void BossBase::OpenHitBox(GameObject* box, float window) {
  if (!box) return;
  // Switching off first makes a box that is already open go through its enabling again.
  box->SetActive(false);
  box->SetActive(true);
  StartCoroutine(IECloseBox(box, window));
}

Routine BossBase::IECloseBox(GameObject* box, float window) {
  co_await engine::runtime::WaitForSeconds{window};
  box->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Hits and death

void BossBase::PlayBossMusic(bool boss) const {
  SoundManager* sound = ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
  if (!sound) return;
  sound->PlaySoundBG(boss ? sound->BgBoss.c_str() : sound->BgmIngame.c_str(), true);
}

void BossBase::ShowBossHealth() const {
  if (GameManager::THIS) GameManager::THIS->ShowHpBoss(health, maxHealth);
}

void BossBase::ShowDmgPopup(float dmg, Vec3 at) const {
  if (!ObjectPooling::THIS) return;
  if (GameObject* popup = ObjectPooling::THIS->GetPooledObject("DmgPopup")) {
    // Shifted by up to 0.5 to either side, so popups of quick hits do not stack; a hit at x 3
    // shows between 2.5 and 3.5.
    popup->transform().SetPosition(Vec2(at.x + Random::Range(-0.5f, 0.5f), at.y));
    popup->SetActive(true);
    if (auto* text = popup->GetComponent<PopupText>()) text->ShowDmg(dmg, false);
  }
}

void BossBase::RememberHit() {
  // While isHitting is set, further hits start no second timer, so the kHitMemory wait runs from
  // the first hit.
  if (isHitting) return;
  isHitting = true;
  StartCoroutine(IEHitMemory());
}

Routine BossBase::IEHitMemory() {
  co_await engine::runtime::WaitForSeconds{kHitMemory};
  CallExitHitting();
}

void BossBase::BossKilled(Vec3 at, const float* slowdownFactor, bool coinsFirst) {
  PlayBossMusic(false);
  StartSlowMotion(slowdownFactor);
  if (GameManager* gm = GameManager::THIS) {
    if (coinsFirst) gm->DropExpCoin(enemyID, at);
    gm->BossDie();
    if (!coinsFirst) gm->DropExpCoin(enemyID, at);
  }
  // Only a request: the caller of StepUnlessNewState sees the difference and makes the actual
  // switch.
  nextEnemyState = EnemyState::Dead;
  gameObject().SetLayer(kDefaultLayer);
}

void BossBase::StartSlowMotion(const float* slowdownFactor) {
  // Two slowdowns at once would each see the other's value on the clock, so the earlier one is
  // stopped first.
  if (slowMotion_.valid()) StopCoroutine(slowMotion_);
  slowMotion_ = StartCoroutine(IESlowMotion(slowdownFactor));
}

Routine BossBase::IESlowMotion(const float* slowdownFactor) {
  co_await engine::runtime::WaitForSeconds{kSlowMotionDelay};
  PlaySound(audioDie);
  // Read after the delay through the pointer, so the field must outlive the wait; null selects the
  // default step.
  const float f = slowdownFactor ? *slowdownFactor : kSlowMotionStep;
  // A zero, negative or NaN step would never bring the scale up to 1, so the loop would not end.
  const float step = std::isfinite(f) && f > 0 ? f : kSlowMotionStep;
  float t = kSlowMotionStart;
  Time::SetTimeScale(t);
  while (t < 1) {
    co_await engine::runtime::NextFrame{};
    // Someone else took the clock (the pause or revive panel): leave it to them.
    if (Time::timeScale() != t) {
      // Giving up the id also keeps OnDisable from resetting a clock that now belongs to someone
      // else.
      slowMotion_ = {};
      co_return;
    }
    // The step is per frame, not per second: from 0.2 with a step of 0.005 the return to full
    // speed takes about 160 frames.
    t = std::min(t + step, 1.0f);
    Time::SetTimeScale(t);
  }
  Time::SetTimeScale(1);
  // Marks the slowdown as finished, so OnDisable has nothing to restore.
  slowMotion_ = {};
}

// ---------------------------------------------------------------------------------------------
// Helpers

void BossBase::RestartEffect(GameObject* fx) {
  if (!fx) return;
  fx->SetActive(false);
  fx->SetActive(true);
}

void BossBase::ShakeCamera(int preset) const {
  if (auto* follower = engine::render::CameraFollower::Instance()) {
    // A shake still running is ended first, so the new preset does not compete with it.
    follower->StopShake();
    follower->Shake(preset);
  }
}

void BossBase::SetLayerEnemy(bool hittable) {
  gameObject().SetLayer(hittable ? engine::physics::LayerMask::NameToLayer("Enemy") : kDefaultLayer);
}

BossBase::GameObject* BossBase::Pool(const char* name, Vec2 at) const {
  if (!ObjectPooling::THIS) return nullptr;
  GameObject* obj = ObjectPooling::THIS->GetPooledObject(name);
  if (obj) {
    // Placed before it is switched on, so whatever runs on enabling already sees the right
    // position.
    obj->transform().SetPosition(at);
    obj->SetActive(true);
  }
  return obj;
}

}  // namespace game
