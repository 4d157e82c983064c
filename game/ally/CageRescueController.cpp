/*
 * Runs a cage from set-up to breaking. Awake finds the colliders and the ally, or opens the cage
 * at once in protect levels; LateUpdate then keeps its parts drawn around the ally. TakeDmg wears
 * health down and, on the breaking hit, sets isDead, turns the colliders off and calls the ally's
 * Rescue. ShowHelp is a separate path: a coroutine that holds the hero still for a while, then
 * gives the camera back to it.
 */
#include "game/ally/CageRescueController.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/ally/AIController.h"
#include "game/core/FightMode.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelBody.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Transform;

namespace {

// A child index, so the hero needs at least four children before it may be used; IEShowHelp checks
// that.
constexpr int kHeroCameraAnchorChild = 3;
// Drawing order around the ally: the cage's inside just behind it, the bars just in front.
constexpr int kBehind = -3;
constexpr int kInFront = 3;

// Without an ObjectPooling instance the level counts as an ordinary one, and the cage stays
// closed.
bool ProtectLevel() {
  return ObjectPooling::THIS && ObjectPooling::THIS->fightMode == static_cast<int>(FightMode::Protect);
}

void SetChildActive(Transform& root, const char* name, bool active) {
  if (Transform* t = root.Find(name)) t->gameObject().SetActive(active);
}

}  // namespace

void CageRescueController::Awake() {
  if (!m_animatior) m_animatior = GetComponent<engine::anim::Animator>();
  collider1 = LevelBody::ColliderOf(gameObject());
  if (transform().childCount() > kBlockChild)
    collider2 = LevelBody::ColliderOf(transform().GetChild(kBlockChild)->gameObject());
  if (!aiController) aiController = GetComponentInChildren<AIController>(true);
  if (ProtectLevel()) {
    // Protect levels keep their allies in the open; the first knock frees them.
    isDead = true;
    if (collider1) collider1->SetEnabled(false);
    if (collider2) collider2->SetEnabled(false);
    if (objChatBox) objChatBox->SetActive(false);
    SetChildActive(transform(), "Back", false);
    SetChildActive(transform(), "Visual", false);
    return;
  }
  if (objChatBox) {
    // The bubble bobs so the eye finds the cage.
    Transform& bubble = objChatBox->transform();
    // Swings between the starting height and 0.12 above it, half a second each way, without end.
    // OnDestroy therefore has to kill it, or the tween would outlive the bubble it moves.
    engine::tween::DOLocalMoveY(bubble, bubble.localPosition().y + 0.12f, 0.5f)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
  }
}

void CageRescueController::Start() {
  // The ally keeps its link to the cage it knocks on.
  if (aiController && !aiController->cageSkeleton) {
    if (Transform* visual = transform().Find("Visual"))
      aiController->cageSkeleton = visual->gameObject().GetComponent<engine::anim::SkeletonAnimation>();
  }
}

void CageRescueController::OnDestroy() {
  if (objChatBox) engine::tween::TweenManager::Instance().Kill(&objChatBox->transform());
}

void CageRescueController::LateUpdate() {
  // Follows the ally's own order (lower on the screen is in front), so the ally stands inside.
  const int order = static_cast<int>(std::lround(-transform().position().y * 100));
  // Walks the children only when the order changes. The flag is needed because a first order of 0
  // would equal the field's initial value and be skipped.
  if (sortingSet_ && order == sortingOrder_) return;
  sortingSet_ = true;
  sortingOrder_ = order;
  SetSortingAround(order);
}

void CageRescueController::SetSortingAround(int order) {
  auto apply = [](Transform* part, int value) {
    if (!part) return;
    std::vector<engine::render::Drawable*> drawables;
    part->gameObject().GetComponentsInChildren(drawables, true);
    for (engine::render::Drawable* d : drawables) d->sortingOrder = value;
  };
  apply(transform().Find("Back"), order + kBehind);
  apply(transform().Find("Visual"), order + kInFront);
}

void CageRescueController::TakeDmg(float dmg, engine::runtime::Vec3) {
  engine::runtime::Log::Info("Hit");
  // A NaN would make health NaN, fail the test below and break the cage at once. The isDead test
  // keeps the breaking steps from running twice.
  if (isDead || !std::isfinite(dmg)) return;
  health -= dmg;
  // Exactly zero breaks it: from 30, hits of 10 rattle it at 20 and 10, and the third breaks it.
  if (health > 0) {
    if (m_animatior) m_animatior->Play("Hit");
    PlayHitFeedback();
    return;
  }
  if (objChatBox) objChatBox->SetActive(false);
  // The inside and the shadow go with the bars; the rig throws the bars apart.
  SetChildActive(transform(), "Back", false);
  SetChildActive(transform(), "Shadow", false);
  if (m_animatior) m_animatior->Play("Broken");
  if (Transform* burst = transform().Find("Burst")) {
    if (auto* particles = burst->gameObject().GetComponent<engine::render::ParticleSystem>())
      particles->Play();
  }
  PlayFx(audioExplosion);
  ShakeCamera(kBreakShake);
  isDead = true;
  if (collider1) collider1->SetEnabled(false);
  if (collider2) collider2->SetEnabled(false);
  // Comes last, when the cage is already marked dead and its colliders are off, so the ally is
  // freed into an open cage.
  if (aiController) aiController->Rescue();
}

// Returns at once while the routine runs on. It does not aim the camera at the cage; the caller
// does that beforehand.
void CageRescueController::ShowHelp() {
  StartCoroutine(IEShowHelp());
}

Routine CageRescueController::IEShowHelp() {
  PlayerController* hero = PlayerController::THIS;
  if (hero) hero->isLockMove = true;
  PlayFx(audioHelp);
  co_await engine::runtime::WaitForSeconds{kHelpSeconds};
  // Looked up again because the hero may have gone or been replaced during the wait, leaving the
  // earlier pointer stale.
  hero = PlayerController::THIS;
  auto* follower = engine::render::CameraFollower::Instance();
  if (hero && follower && hero->transform().childCount() > kHeroCameraAnchorChild) {
    follower->RemoveAllTargets();
    follower->AddTarget(hero->transform().GetChild(kHeroCameraAnchorChild));
  }
  // Kept outside the camera check, so the hero can move again even when there is no follower or
  // anchor child.
  if (hero) hero->isLockMove = false;
}

}  // namespace game
