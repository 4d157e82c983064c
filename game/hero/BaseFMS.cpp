/*
 * Turns entry into an animator state into a skeletal animation. Each entry works out the name
 * afresh from the held gun, finds the skeleton if it is not yet known, then starts the clip and
 * keeps its track entry.
 */
#include "game/hero/BaseFMS.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GunType.h"
#include "game/hero/PlayerController.h"

namespace game {

std::string BaseFMS::GunPrefix(int gunType) {
  switch (static_cast<GunType>(gunType)) {
    case GunType::AK:
      return "AK/";
    case GunType::Bizon:
      return "Bizon/";
    case GunType::GatlingGun:
      return "GatlingGun/";
    case GunType::AWP:
      return "AWP/";
    case GunType::ElectroGun:
      return "ElectroGun/";
    case GunType::PulseRifle:
      return "PulseRifle/";
    case GunType::ShortGun:
      return "ShortGun/";
    case GunType::BigJoe:
      return "BigJoe/";
    case GunType::LaserGun:
      return "LaserGun/";
    case GunType::FlameGun:
      return "FlameGun/";
    default:
      return {};
  }
}

void BaseFMS::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
  // Cleared first, so a gun without a prefix leaves no name from the previous entry and does not
  // fall back to the bare clip.
  realAnimation.clear();
  if (isChangeAnimationName) {
    // Without a hero, gun value 0 is used.
    const int gun = PlayerController::THIS ? PlayerController::THIS->indexGunUsing : 0;
    std::string prefix = GunPrefix(gun);
    if (!prefix.empty()) realAnimation = prefix + animationClip;
  } else {
    realAnimation = animationClip;
  }
  // Looked up until found, then reused by later entries.
  if (!skeletonAnimation) {
    skeletonAnimation = animator.gameObject().GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
    if (skeletonAnimation) spineAnimationState = &skeletonAnimation->animationState();
  }
  // Reset before the early return, so no entry from an earlier visit survives when there is no
  // skeleton.
  trackEntry = nullptr;
  if (!spineAnimationState) return;
  trackEntry = spineAnimationState->SetAnimation(0, realAnimation, loop);
  if (trackEntry) trackEntry->timeScale = 1;
}

}  // namespace game
