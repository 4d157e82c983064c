/*
 * Runs a pickup that springs out, floats, and is used up when an object tagged Player touches it.
 * OnEnable restarts the clock and the appear coroutine together, so a reactivated object plays its
 * entrance again. The coroutine and isTakeable share the collider's enabled flag as the mark that
 * the entrance is over, while Update moves only the drawn child. A valid touch passes the reward
 * to GameManager and switches the object off.
 */
#include "game/level/DropBoosterController.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/level/LevelBody.h"
#include "game/ui/BoosterUIController.h"

namespace game {

void DropBoosterController::Awake() {
  if (!m_collider2D) m_collider2D = LevelBody::ColliderOf(gameObject());
  visual_ = transform().Find("Visual");
  if (!skeletonAnim) skeletonAnim = GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
}

void DropBoosterController::OnEnable() {
  age_ = 0;
  if (visual_) visual_->SetLocalScale({0, 0});
  if (skeletonAnim && skeletonAnim->valid()) {
    skeletonAnim->animationState().SetAnimation(0, "Item_Appear", false);
    skeletonAnim->animationState().AddAnimation(0, "Idle", true, 0);
  }
  StartCoroutine(IEAppear());
}

engine::runtime::Routine DropBoosterController::IEAppear() {
  if (m_collider2D) m_collider2D->SetEnabled(false);
  co_await engine::runtime::WaitForSeconds{kAppearTime};
  if (m_collider2D) m_collider2D->SetEnabled(true);
}

// Without a collider there is no entrance lock, and being active is enough.
bool DropBoosterController::isTakeable() const {
  return gameObject().activeInHierarchy() && (!m_collider2D || m_collider2D->enabled());
}

void DropBoosterController::Update() {
  age_ += engine::runtime::Time::deltaTime();
  if (!visual_) return;
  // "Item_Appear": springs up out of the box; then "Idle": floats and breathes.
  if (age_ < kAppearTime) {
    float u = age_ / kAppearTime;
    float s = engine::tween::Evaluate(engine::tween::Ease::OutBack, u);
    visual_->SetLocalScale({s, s});
    // Halfway, at u = 0.5, the height is 0.9 + 0.125 = 1.025. At u = 1 the sine has faded and 0.25
    // is left, which is where the idle float starts, so the two motions join without a jump.
    visual_->SetLocalPosition({0, 0.9f * std::sin(u * 3.14159265f) + 0.25f * u});
  } else {
    float t = age_ - kAppearTime;
    float breathe = 1.0f + 0.06f * std::sin(t * 5.0f);
    visual_->SetLocalScale({breathe, breathe});
    visual_->SetLocalPosition({0, 0.25f + 0.12f * std::sin(t * 3.0f)});
  }
}

void DropBoosterController::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  if (!isTakeable() || !other.gameObject().CompareTag("Player")) return;
  if (!audioPickup.empty() && ObjectPooling::THIS && ObjectPooling::THIS->SoundManager)
    ObjectPooling::THIS->SoundManager->PlaySoundFX(audioPickup, false);
  const int type = static_cast<int>(obstacleType);
  if (GameManager* gm = GameManager::THIS) {
    if (obstacleType == ObstacleType::DeathBox) {
      gm->ShowRocketPick();
    } else {
      gm->ShowDropBoosterPopup(type);
    }
    // Values 0 to 2 also go to the booster bar, which is searched for in the scene when
    // GameManager holds none.
    if (type >= 0 && type <= 2) {
      BoosterUIController* bar = gm->boosterUIController;
      if (!bar) bar = engine::runtime::GameObject::FindObjectOfType<BoosterUIController>();
      if (bar) bar->SetBooster(type);
    }
  }
  gameObject().SetActive(false);
}

}  // namespace game
