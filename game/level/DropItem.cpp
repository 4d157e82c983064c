/*
 * Moves a dropped pickup from its hop and idle bob into a flight to the hero, then credits its
 * value. A touch, the win event and the defense timer all lead to FlyToHero, which only records
 * the start of the flight; Update advances it and calls Collect on arrival. The flying_ flag
 * decides whether Update runs the flight or the idle motion. OnEnable and OnDisable reset the
 * state and pair the win subscription, so the object can be switched on again.
 */
#include "game/level/DropItem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelBody.h"

namespace game {

namespace {

bool IsDefense() {
  return ObjectPooling::THIS && ObjectPooling::THIS->fightMode == static_cast<int>(FightMode::Defense);
}

void ShowEffectAt(const char* pool, engine::runtime::Vec2 at) {
  if (!ObjectPooling::THIS) return;
  if (engine::runtime::GameObject* fx = ObjectPooling::THIS->GetPooledObject(pool)) {
    fx->transform().SetPosition(at);
    fx->SetActive(true);
  }
}

}  // namespace

void DropItem::Awake() {
  if (!m_collider) m_collider = LevelBody::ColliderOf(gameObject());
  visual_ = transform().Find("Visual");
  if (!skeletonAnim) skeletonAnim = GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
}

void DropItem::OnEnable() {
  flying_ = false;
  age_ = 0;
  // A random phase over a full turn keeps pickups dropped together from bobbing in step.
  phase_ = engine::runtime::Random::Range(0.0f, 6.2831853f);
  if (visual_) {
    visual_->SetLocalPosition({0, 0});
    visual_->SetLocalScale({1, 1});
  }
  // The flag keeps one token matched to one subscription, so OnDisable removes exactly what was
  // added here.
  if (!subscribed_) {
    winToken_ = GameManager::onWinGame.Subscribe([this] { WinGame(); });
    subscribed_ = true;
  }
}

void DropItem::OnDisable() {
  if (subscribed_) {
    GameManager::onWinGame.Unsubscribe(winToken_);
    subscribed_ = false;
  }
  flying_ = false;
}

void DropItem::ShowDrop(int valueDrop) {
  numberDrop = valueDrop;
  age_ = 0;
  if (skeletonAnim && skeletonAnim->valid()) {
    skeletonAnim->animationState().SetAnimation(0, "Start", false);
    skeletonAnim->animationState().AddAnimation(0, "Idle", true, 0);
  }
  if (IsDefense()) StartCoroutine(IEDefenseCollect());
}

void DropItem::WinGame() {
  FlyToHero(kTouchFlyTime);
}

void DropItem::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  FlyToHero(kTouchFlyTime);
}

engine::runtime::Routine DropItem::IEDefenseCollect() {
  co_await engine::runtime::WaitForSeconds{waitTime};
  FlyToHero(kDefenseFlyTime);
}

void DropItem::FlyToHero(float duration) {
  // The first call wins: a touch during a defense flight neither restarts it nor changes its
  // duration. An inactive pickup ignores the call, so a late timer or win event cannot start it.
  if (flying_ || !gameObject().activeInHierarchy()) return;
  flying_ = true;
  flyFrom_ = transform().position();
  flyTime_ = 0;
  flyDuration_ = duration;
}

void DropItem::Update() {
  float dt = engine::runtime::Time::deltaTime();
  age_ += dt;
  if (flying_) {
    PlayerController* hero = PlayerController::THIS;
    // With no hero to home on, the flight is dropped where it stands, and a later trigger may
    // start a new one.
    if (!hero) {
      flying_ = false;
      return;
    }
    flyTime_ += dt;
    // A zero or negative duration counts as already finished, which avoids the division. The cap
    // stops a long frame from carrying the pickup past the hero.
    float t = flyDuration_ > 0 ? std::min(1.0f, flyTime_ / flyDuration_) : 1.0f;
    float eased = engine::tween::Evaluate(engine::tween::Ease::InQuad, t);
    // The target is read anew each frame while flyFrom_ stays fixed, so the path bends after a
    // moving hero. At 0.125 s of a 0.25 s flight t is 0.5 and eased 0.25: a quarter of the way, at
    // scale 0.9.
    engine::runtime::Vec2 to = hero->transform().position();
    transform().SetPosition(engine::runtime::Vec2::Lerp(flyFrom_, to, eased));
    if (visual_) visual_->SetLocalScale(engine::runtime::Vec2{1, 1} * (1.0f - 0.4f * eased));
    if (t >= 1.0f) Collect();
    return;
  }
  if (!visual_) return;
  // "Start": a pop out of the body with a hop; then "Idle": a gentle bob.
  if (age_ < kPopTime) {
    float u = age_ / kPopTime;
    float s = engine::tween::Evaluate(engine::tween::Ease::OutBack, u);
    visual_->SetLocalScale({s, s});
    visual_->SetLocalPosition({0, 0.45f * std::sin(u * 3.14159265f)});
  } else {
    visual_->SetLocalScale({1, 1});
    visual_->SetLocalPosition({0, 0.07f * std::sin(age_ * 4.0f + phase_)});
  }
}

void DropItem::Collect() {
  flying_ = false;
  PlayerController* hero = PlayerController::THIS;
  engine::runtime::Vec2 at = hero ? hero->transform().position() : transform().position();
  SoundManager* sound = ObjectPooling::THIS ? ObjectPooling::THIS->SoundManager : nullptr;
  GameManager* gm = GameManager::THIS;
  if (dropType == DropType::Coin) {
    if (sound) audioCoin.empty() ? sound->PlayGold() : sound->PlaySoundFX(audioCoin, false);
    if (gm) gm->ShowCoin(static_cast<float>(numberDrop));
    ShowEffectAt("EffectCollectCoin", at);
  } else {
    ShowEffectAt("EffectCollectGem", at);
    if (sound) audioExp.empty() ? sound->PlayGem() : sound->PlaySoundFX(audioExp, false);
    if (gm) {
      if (dropType == DropType::Gem) {
        gm->ShowGem(static_cast<float>(numberDrop));
      } else {
        // In a defense level an experience pickup is worth 1, whatever ShowDrop stored in
        // numberDrop.
        gm->ShowExp(IsDefense() ? 1 : numberDrop);
      }
    }
  }
  gameObject().SetActive(false);
}

}  // namespace game
