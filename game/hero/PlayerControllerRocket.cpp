// The hero's skill rocket: entering and leaving the rocket state, the rocket itself with its
// recoil, and the rocket's damage.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Resources.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/BulletBase.h"
#include "game/hero/ControlLineAWP.h"
#include "game/hero/Controller2D.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::Transform;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {

// Optional bone: ShootRocket falls back to the gun's muzzle, or to the hero's position, when the
// rig lacks it.
constexpr const char* kLauncherMuzzleBone = "launcher_muzzle";
constexpr int kRocketShakePreset = 10;
constexpr float kRocketHeightTweenSeconds = 0.6f;

}  // namespace

void PlayerController::UsingSkillRocket() {
  // A rocket in progress or a dead hero makes this a no-op. OutStateSkillRocket clears
  // isUsingSkill but not isRunnigSkillRocket, so leaving the animation does not by itself permit
  // another rocket.
  if (isRunnigSkillRocket || isDead) return;
  ClearTrack1();
  // The skill interrupts a gun that may still be held, so its loop, particles and beam have to be
  // stopped here rather than on the button's release.
  StopGunEffect();
  PlaySoundFX(audioRocket);
  isUsingSkill = true;
  isRunnigSkillRocket = true;
  SetAnimatorTrigger("SkillRocket");
  SetAnimatorBool("Shoot", false);
}

void PlayerController::OutStateSkillRocket() {
  // A trigger still pending would send the animator straight back into the rocket state.
  ResetAnimatorTrigger("SkillRocket");
  isUsingSkill = false;
  // The sniper's aim line was put away with its gun.
  if (indexGunUsing == static_cast<int>(GunType::AWP) && controlLineAWP)
    controlLineAWP->gameObject().SetActive(true);
}

float PlayerController::GetDmgSkillRocket() {
  // Usable without a live hero: the table then comes from resources, and is loaded anew on each
  // call. The shared pointer keeps the table alive while the element below is read.
  std::shared_ptr<const GunData> table = THIS && THIS->gunData ? THIS->gunData : nullptr;
  if (!table) {
    auto loaded = std::make_shared<GunData>();
    std::string error;
    // A failed load is logged, and the checks below then run on the table as it is, giving 0 if it
    // holds no rocket entry.
    if (!engine::io::Resources::Load(GunData::kResourcePath, *loaded, &error))
      engine::runtime::Log::Error("hero: " + error);
    table = loaded;
  }
  const GunElement* rocket = table->GetGunElementData(GunType::Rocket);
  if (!rocket || rocket->baseDamage.empty()) return 0;
  const float d = rocket->baseDamage.front();
  // NaN, infinite, zero and negative values all become 0, so a bad table cannot heal a target.
  return std::isfinite(d) && d > 0 ? d : 0;
}

void PlayerController::ShootRocket() {
  // The launcher's mouth when the rig has it, else the gun's muzzle.
  Vec2 from = trnShootPoint ? trnShootPoint->position() : transform().position();
  if (skeletonAnim && skeletonAnim->valid() && skeletonAnim->skeleton().FindBone(kLauncherMuzzleBone))
    from = skeletonAnim->BoneWorldPosition(kLauncherMuzzleBone);
  const Vec3 f = Facing();
  for (ParticleSystem* p : {parBehindRocket, parRocket}) {
    if (!p) continue;
    p->transform().SetPosition(from);
    // The flash points along the flight, the back blast behind the launcher.
    const float forward = IsFacingRight() ? -90.0f : 90.0f;
    // Facing right, the flash is turned to -90 degrees and the back blast to 90; facing left, the
    // two swap.
    p->transform().SetRotation(p == parRocket ? forward : -forward);
    p->Play();
  }
  isShooting = true;
  ShakeCamera(kRocketShakePreset, true);
  // IEForceRocket counts on this timer, so it must be back at 0 before the routine starts.
  timeElapsedForceShoot = 0;

  if (ObjectPooling::THIS) {
    if (GameObject* obj = ObjectPooling::THIS->GetPooledObject("BulletRocket")) {
      Transform& t = obj->transform();
      // As with the bullets, a leftover height tween from the last flight would pull the reused
      // rocket off its path.
      engine::tween::TweenManager::Instance().Kill(&t);
      t.SetPosition(from);
      obj->SetActive(true);
      directionForceShoot = f;
      if (auto* rocket = obj->GetComponent<BulletBase>()) rocket->Shoot(f * speedBulletRocket, true);
      // The launcher may sit above or below the gun, so the rocket eases from its mouth to the
      // height of the gun's muzzle.
      const float height = trnShootPoint ? trnShootPoint->position().y : from.y;
      engine::tween::DOMoveY(t, height, kRocketHeightTweenSeconds);
    }
  }
  StartCoroutine(IEForceRocket());
}

Routine PlayerController::IEForceRocket() {
  // The direction is copied, so bullets fired meanwhile cannot bend the recoil.
  const Vec3 f = directionForceShoot;
  // Unlike the guns' recoil, this one pushes even while the stick is in use. The time is added
  // before the next test, so a limit of 0.1 s at 0.04 s a frame gives three pushes, 0.12 s in all.
  while (timeElapsedForceShoot <= timeForceShoot) {
    const float dt = Time::deltaTime();
    timeElapsedForceShoot += dt;
    if (controller) controller->Move(f * (-forceSpeedRocket * dt));
    co_await engine::runtime::NextFrame{};
  }
}

}  // namespace game
