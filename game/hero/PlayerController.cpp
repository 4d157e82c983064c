/*
 * Runs the hero: waking and level entry, movement and aim, scripted scenes, damage and revival,
 * stats and boosters. Awake claims the THIS singleton, loads the tables and calls ResetState,
 * which leads to IEAppear; that coroutine computes the stats and unlocks play. While isDead,
 * isUsingSkill or isLockMove is set, Update only places the muzzle, so scenes gate control through
 * those flags. Stats come from CaculatorStat, which must run again after a level, ability or
 * booster count changes. Camera zooms carry the next step of a sequence in their completion
 * callback.
 */
#include "game/hero/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Bone.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/anim/Skin.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TypewriterText.h"
#include "engine/ui/VirtualInput.h"
#include "game/ally/AIController.h"
#include "game/core/CharacterType.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/core/ObstacleType.h"
#include "game/core/SoundManager.h"
#include "game/core/StaticValue.h"
#include "game/hero/BulletBase.h"
#include "game/hero/Controller2D.h"
#include "game/level/WallDefenseController.h"
#include "game/ui/BoosterUIController.h"
#include "game/ui/SpeechBubble.h"

namespace game {

using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::Log;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::Transform;
using engine::runtime::Vec2;
using engine::runtime::Vec3;
using engine::tween::Ease;
using engine::tween::Tweens;
using engine::ui::VirtualInput;

namespace {

constexpr const char* kFire = "Fire1";
constexpr const char* kMuzzleBone = "muzzle";
// Distance from the muzzle back to the port that throws out casings, in the hero's local units.
constexpr float kShellBack = 0.55f;
constexpr float kBulletHeightTweenSeconds = 0.6f;

// A failed load is logged and the table is returned all the same, so callers get a valid pointer
// and fall back entry by entry when they find nothing in it.
template <class T>
std::shared_ptr<const T> LoadTable(const char* path) {
  auto table = std::make_shared<T>();
  std::string error;
  if (!engine::io::Resources::Load(path, *table, &error)) Log::Error("hero: " + error);
  return table;
}

// An entry of a list of per-level values, the last one past its end, `fallback` when empty.
float AtLevel(const std::vector<float>& values, int level, float fallback) {
  if (values.empty()) return fallback;
  const int last = static_cast<int>(values.size()) - 1;
  // With values 10, 12 and 15, level 1 gives 12, level 7 gives 15 and level -2 gives 10. A
  // non-finite entry yields the fallback as well.
  const float v = values[static_cast<std::size_t>(std::clamp(level, 0, last))];
  return std::isfinite(v) ? v : fallback;
}

// A booster factor to the power of the number of boosters of that kind running.
float BoostFactor(float factor, int count) {
  // No booster, or a factor that cannot be used, gives a neutral 1 so the product it enters is
  // unchanged. Two boosters of 1.5 give 2.25.
  if (count <= 0 || !std::isfinite(factor) || factor <= 0) return 1;
  return std::pow(factor, static_cast<float>(count));
}

// The gun type doubles as the index into the upgrade list, so the list has to stay in enum order.
// A missing pool or an index outside the list counts as level 0.
int GunLevelOf(int gunType) {
  if (!ObjectPooling::THIS) return 0;
  const auto& list = ObjectPooling::THIS->gunDataUpgrade.listGunUpgrade;
  if (gunType < 0 || gunType >= static_cast<int>(list.size())) return 0;
  return list[static_cast<std::size_t>(gunType)].gunLevel;
}

// Indexed by character in the same way, with the same fallback to level 0.
int CharacterLevelOf(int character) {
  if (!ObjectPooling::THIS) return 0;
  const auto& list = ObjectPooling::THIS->playerDataUpgrade.listPlayerUpgrade;
  if (character < 0 || character >= static_cast<int>(list.size())) return 0;
  return list[static_cast<std::size_t>(character)].characterLevel;
}

int FightModeNow() {
  return ObjectPooling::THIS ? ObjectPooling::THIS->fightMode : static_cast<int>(FightMode::Normal);
}

int GunEquipped() {
  return ObjectPooling::THIS ? static_cast<int>(ObjectPooling::THIS->UserEmpty.gunTypeEquipped) : 0;
}

int CharacterEquipped() {
  return ObjectPooling::THIS ? static_cast<int>(ObjectPooling::THIS->UserEmpty.characterEquipped) : 0;
}

// A gun without a case yields null, which GetGun takes to mean that the current controller stays.
const char* ControllerOf(int gun) {
  switch (static_cast<GunType>(gun)) {
    case GunType::AK:
      return "Animator/Ak_Animator";
    case GunType::Bizon:
      return "Animator/Bizon_Animator";
    case GunType::GatlingGun:
      return "Animator/GatlinGun_Animator";
    case GunType::AWP:
      return "Animator/AWP_Animator";
    case GunType::ElectroGun:
      return "Animator/ElectroGun_Animator";
    case GunType::PulseRifle:
      return "Animator/PulseRifle_Animator";
    case GunType::ShortGun:
      return "Animator/ShortGun_Animator";
    case GunType::BigJoe:
      return "Animator/BigJoe_Animator";
    case GunType::LaserGun:
      return "Animator/LaserGun_Animator";
    case GunType::FlameGun:
      return "Animator/FlameGun_Animator";
    default:
      return nullptr;
  }
}

engine::render::Camera* MainCamera() {
  return engine::render::Camera::main();
}

// Sound counts as on until the preference is first written. The value is read when a clip starts,
// so switching it does not change the volume of one already playing.
float SoundVolume() {
  return Preferences::GetInt(StaticValue::Sound, 1) != 0 ? 1.0f : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wake and level start

void PlayerController::Awake() {
  // A second hero removes itself before it loads or subscribes to anything. OnDestroy compares
  // THIS with itself, so the duplicate's end leaves the first hero registered.
  if (THIS && THIS != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  THIS = this;
  listObjectAI.clear();

  joyStick = GameObject::FindObjectOfType<engine::ui::Joystick>();
  controller = GetComponent<Controller2D>();
  m_animator = GetComponent<engine::anim::Animator>();
  skeletonAnim = GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
  // The skeleton may wake after this component: build it now so the skin and listeners stick.
  if (skeletonAnim && !skeletonAnim->valid() && !skeletonAnim->skeletonDataAsset.empty())
    skeletonAnim->Initialize();
  // Has to follow the build above, because the data pointer comes from the finished skeleton.
  if (skeletonAnim && m_animator) m_animator->SetSkeletonData(skeletonAnim->skeleton().dataPtr());
  hurtFlashEffect = GetComponentInChildren<engine::anim::HurtFlashEffect>(true);
  skeletonGhostPlayer = GetComponentInChildren<engine::anim::SkeletonGhost>(true);
  if (objTalk) skeletonChatBox = objTalk->GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
  if (trnShootPoint) {
    // The authored offset is saved before PlaceShootPoint starts overwriting it. That method
    // ignores calls until the flag is set, and mirrors this value when there is no muzzle bone.
    shootPointRest_ = trnShootPoint->localPosition();
    shootPointKnown_ = true;
  }
  if (Transform* shell = transform().Find("Shell"))
    parShell_ = shell->gameObject().GetComponent<ParticleSystem>();
  if (objArrow) {
    // A slow bob draws the eye onward without getting in the way of the fight.
    Transform& arrow = objArrow->transform();
    engine::tween::DOLocalMoveY(arrow, arrow.localPosition().y + 0.15f, 0.45f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
  }

  LoadTables();
  const int gun = GunEquipped();
  if (gunData) {
    // CaculatorStat does not refresh bullet speeds, so they are taken from the table here, at the
    // level of the equipped gun.
    if (const GunElement* g = gunData->GetGunElementData(static_cast<GunType>(gun)))
      speedBullet = AtLevel(g->baseBulletSpeed, GunLevelOf(gun), speedBullet);
    if (const GunElement* r = gunData->GetGunElementData(GunType::Rocket)) {
      // The rocket uses the first entry whatever the level of the equipped gun.
      speedBulletRocket = AtLevel(r->baseBulletSpeed, 0, speedBulletRocket);
      forceSpeedRocket = r->forceSpeed;
    }
  }

  ResetState();

  if (skeletonAnim) {
    skeletonAnim->animationState().AddEventListener(
        [this](engine::anim::TrackEntry& entry, const engine::anim::Event& e) {
          HandleAnimationStateEvent(entry, e);
        });
  }
  if (textAnimator) textAnimator->onMessage.Subscribe([this](const std::string& m) { OnEvent(m); });
  // The bubble over the hero types its own line; its markers voice the hero the same way.
  if (auto* line = objText ? objText->GetComponent<SpeechBubble>() : nullptr)
    line->onMessage.Subscribe([this](const std::string& m) { OnEvent(m); });
  // The handler holds a raw `this`, so the token is kept for OnDestroy to unsubscribe. Otherwise a
  // win raised later would call into a destroyed hero.
  winToken_ = GameManager::onWinGame.Subscribe([this] { WinGameNotRecieveDmg(); });
  subscribedWin_ = true;

  ChangeSkinPlayer();
  FindGunObjects();
  // Relies on ChangeSkinPlayer above having set indexGunUsing. The per-update listener is added
  // only when the laser gun is in use and the named bone exists.
  if (indexGunUsing == static_cast<int>(GunType::LaserGun) && skeletonAnim && !boneNameIK.empty()) {
    bone = skeletonAnim->skeleton().FindBone(boneNameIK);
    if (bone)
      skeletonAnim->AddUpdateLocalListener(
          [this](engine::anim::Skeleton&) { SkeletonAnimation_UpdateLocal(); });
  }
}

void PlayerController::OnDestroy() {
  if (subscribedWin_) GameManager::onWinGame.Unsubscribe(winToken_);
  subscribedWin_ = false;
  // The zoom's completion callback captures this hero, so the tween must not outlive it.
  cameraTween_.Kill();
  if (THIS == this) THIS = nullptr;
}

void PlayerController::LoadTables() {
  abilityData = LoadTable<AbilityData>(AbilityData::kResourcePath);
  playerData = LoadTable<PlayerData>(PlayerData::kResourcePath);
  gunData = LoadTable<GunData>(GunData::kResourcePath);
  boosterData = LoadTable<BoosterData>(BoosterData::kResourcePath);
}

void PlayerController::ChangeSkinPlayer() {
  indexGunUsing = GunEquipped();
  if (!skeletonAnim) return;
  auto& skeleton = skeletonAnim->skeleton();
  const auto& data = skeleton.data();
  // Gun and body are separate skins merged into one, since SetSkin takes a single skin. A name
  // absent from the data just leaves its part out.
  engine::anim::Skin custom("custom");
  const std::string gunSkin = "Gun/" + std::string(EnumName(static_cast<GunType>(indexGunUsing)));
  const std::string bodySkin =
      "Skin/" + std::string(EnumName(static_cast<CharacterType>(CharacterEquipped())));
  if (const auto* s = data.FindSkin(gunSkin)) custom.AddSkin(*s);
  if (const auto* s = data.FindSkin(bodySkin)) custom.AddSkin(*s);
  skeleton.SetSkin(custom);
  // The slots take their attachments from the new skin here; applying the animation state
  // afterwards lays the running animations back over the setup pose.
  skeleton.SetSlotsToSetupPose();
  skeletonAnim->animationState().Apply(skeleton);
}

void PlayerController::GetGun() {
  if (const char* path = ControllerOf(indexGunUsing); path && m_animator) {
    if (!m_animator->SetRuntimeAnimatorController(path))
      Log::Error(std::string("hero: animation controller ") + path + " does not load");
  }
  // Runs even when the controller is absent or fails to load, so the stats still match the gun.
  CaculatorStat();
}

void PlayerController::ResetState() {
  if (objArrow) objArrow->SetActive(false);
  isLockMove = true;
  SetMeshVisible(false);
  transform().SetPosition(startPoint);
  isUsingSkill = false;
  isCannotTakeDmg = false;

  ResetAllBooster();
  if (GameManager::THIS && GameManager::THIS->boosterUIController)
    GameManager::THIS->boosterUIController->ResetAll();

  for (GameObject* ai : listObjectAI) {
    if (ai) GameObject::Destroy(ai);
  }
  listObjectAI.clear();

  if (auto* follower = engine::render::CameraFollower::Instance()) follower->CenterOnTargets();

  // Must come before IEAppear is started, or it would stop that coroutine along with the leftovers
  // of the previous run.
  StopAllCoroutines();
  // With the key present, entry waits for a one-second zoom to 3.5 and then appears. Without it
  // the hero appears at once, and IEAppear writes the key at its end so the next entry takes the
  // first path.
  if (Preferences::HasKey(StaticValue::CutScene)) {
    TweenCameraSize(3.5f, 1, [](PlayerController& p) { p.StartCoroutine(p.IEAppear()); });
  } else {
    StartCoroutine(IEAppear());
  }
}

Routine PlayerController::IEAppear() {
  for (GameObject* ai : listObjectAI) {
    if (ai) GameObject::Destroy(ai);
  }
  listObjectAI.clear();
  SetFacingRight(true);

  // Cleared before CaculatorStat so that maxHealth comes out as the plain value for the
  // character's level. Health is then filled to it, replacing whatever proportion the calculation
  // carried over.
  abiMultiShoot = abiDoubleBullet = abiAttackDmgBoost = abiAttackSpeedBoost = abiHealthBoost = abiHeal = 0;
  boostX2Damage = boostX2MovementSpeed = boostX2AttackSpeed = boostX2HP = 0;
  CaculatorStat();
  currentHealth = maxHealth;
  if (GameManager::THIS) GameManager::THIS->ShowHP(currentHealth, currentHealth);

  isDead = false;
  // Gives the new run its revive offer back: TakeDmg offers one only while this is false.
  isFirstDead = false;
  ResetAnimatorTrigger("Die");
  if (ObjectPooling::THIS) ObjectPooling::THIS->DeactiveChild();
  isLockMove = false;

  if (FightModeNow() == static_cast<int>(FightMode::Protect) && objMask && trnSpriteMask) {
    objMask->SetActive(true);
    // The mask starts wide and closes from 20 to 4 in one second; DisappearMaskProtect opens it to
    // 20 again.
    trnSpriteMask->SetLocalScale({20, 20});
    engine::tween::DOScale(*trnSpriteMask, Vec2{4, 4}, 1);
  } else if (objMask) {
    objMask->SetActive(false);
  }

  if (GameManager::THIS && GameManager::THIS->maxBigMapOpen == 0) {
    abiDoubleBullet = numberMultiBullet;
    boostX2AttackSpeed = numberAttackBooster;
  }

  if (Preferences::HasKey(StaticValue::CutScene)) {
    // Switched off while a clip is set on track 0 by hand, so the controller does not replace it.
    // It comes back on after the wait.
    if (m_animator) m_animator->SetEnabled(false);
    SetMeshVisible(true);
    engine::anim::TrackEntry* appear = nullptr;
    engine::anim::AnimationState* state = skeletonAnim ? &skeletonAnim->animationState() : nullptr;
    if (state) appear = state->SetAnimation(0, "AK/Appear", false);
    ShakeCamera(2);
    if (appear) {
      // Another animation taking track 0 also ends the wait, which could otherwise hang. The
      // identity test comes first, so IsComplete is not called on an entry that has already left
      // the track.
      co_await engine::runtime::WaitUntil{
          [state, appear] { return state->GetCurrent(0) != appear || appear->IsComplete(); }};
    }
    if (objArrow) objArrow->SetActive(true);
    if (m_animator) m_animator->SetEnabled(true);
    // The controller is loaded on the first appearance only; later entries keep it and just reset
    // it below.
    if (!isFirstPlay) {
      isFirstPlay = true;
      GetGun();
    }
    ResetAnimator();
    // The control UI is shown from the completion callback, once the camera has finished pulling
    // back.
    TweenCameraSize(5, 1, [](PlayerController& p) {
      p.isLockMove = false;
      if (GameManager::THIS) GameManager::THIS->ShowUIController();
    });
  } else {
    if (m_animator) m_animator->SetEnabled(true);
    SetMeshVisible(true);
    if (!isFirstPlay) {
      isFirstPlay = true;
      GetGun();
    }
    ResetAnimator();
    if (objArrow) objArrow->SetActive(true);
    if (GameManager::THIS) GameManager::THIS->ShowUIController();
    // Saved at once, so the choice of entry survives the application closing during the level.
    Preferences::SetInt(StaticValue::CutScene, 1);
    Preferences::Save();
    isLockMove = false;
  }
}

void PlayerController::ResetAnimator() {
  if (!m_animator) return;
  m_animator->Rebind();
  // A step of zero time evaluates the entry state immediately, without waiting for the next frame
  // to leave the old pose.
  m_animator->Update(0);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void PlayerController::Update() {
  // Done before the early return because the muzzle bone still moves with the animation while the
  // hero is dead or locked.
  PlaceShootPoint();
  if (isDead || isUsingSkill || isLockMove) return;
  Move();
  Shoot();
}

// With a rig, the sign of scaleX is the record of the facing; the separate number serves only a
// hero without one. Code that flips the skeleton directly therefore turns the hero too.
bool PlayerController::IsFacingRight() const {
  if (skeletonAnim) return skeletonAnim->skeleton().scaleX >= 0;
  return facingWithoutSkeleton_ >= 0;
}

void PlayerController::SetFacingRight(bool right) {
  facingWithoutSkeleton_ = right ? 1.0f : -1.0f;
  if (skeletonAnim) {
    auto& s = skeletonAnim->skeleton();
    // Only the sign changes, so a scaled rig keeps its size: -0.8 turned right becomes 0.8.
    s.scaleX = right ? std::fabs(s.scaleX) : -std::fabs(s.scaleX);
  }
  PlaceShootPoint();
}

void PlayerController::PlaceShootPoint() {
  if (!trnShootPoint || !shootPointKnown_) return;
  const bool right = IsFacingRight();
  // The fallback mirrors the rest offset: an x of 0.5 stays 0.5 facing right and becomes -0.5
  // facing left.
  Vec2 local{std::fabs(shootPointRest_.x) * (right ? 1.0f : -1.0f), shootPointRest_.y};
  // With a rig, the muzzle bone carries the point through the aim and the recoil.
  if (skeletonAnim && skeletonAnim->valid()) {
    if (const engine::anim::Bone* muzzle = skeletonAnim->skeleton().FindBone(kMuzzleBone))
      local = transform().InverseTransformPoint(skeletonAnim->SkeletonToWorld(muzzle->worldPosition()));
  }
  if (trnShootPoint->localPosition() != local) trnShootPoint->SetLocalPosition(local);
  // Cone emitters point along their up axis: turn it towards the facing.
  const float rotation = right ? -90.0f : 90.0f;
  if (trnShootPoint->localRotation() != rotation) trnShootPoint->SetLocalRotation(rotation);
  if (parShell_) {
    // The port sits behind the muzzle; casings fly up and back over the shoulder.
    Transform& port = parShell_->transform();
    // Back means against the facing: a muzzle at x 1.2 facing right puts the port at 0.65, and one
    // at -1.2 facing left puts it at -0.65.
    port.SetLocalPosition({local.x - (right ? kShellBack : -kShellBack), local.y + 0.06f});
    port.SetLocalRotation(right ? 35.0f : -35.0f);
  }
}

// Works in hundredths of a unit: a y of -1.25 gives order 125, which draws over a y of 0.5 with
// order -50. Runs after Update, so it uses the position the frame's movement ended on.
void PlayerController::LateUpdate() {
  // Lower on the screen is nearer the viewer: draw in front.
  if (skeletonAnim)
    skeletonAnim->sortingOrder = static_cast<int>(std::lround(-transform().position().y * 100));
}

void PlayerController::Move() {
  input = {VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical")};
  SetAnimatorFloat("Horizontal", std::fabs(input.x));
  SetAnimatorFloat("Vertical", std::fabs(input.y) * 0.75f);

  const bool defense = FightModeNow() == static_cast<int>(FightMode::Defense);
  if (defense) {
    // In defence mode the vertical axis alone drives movement, along one diagonal: full up at
    // speed 3 gives (-3, 3), and the horizontal axis has no effect on the path.
    velocity = {-moveSpeed * input.y, moveSpeed * input.y, 0};
  } else {
    velocity = {moveSpeed * input.x, moveSpeed * input.y, 0};
  }
  // Controller2D takes a displacement, not a speed, hence the multiplication. Without a controller
  // the hero stays put but can still turn.
  if (controller) controller->Move(velocity * Time::deltaTime());

  if (defense) return;
  // An idle hero that is not firing keeps its last facing, even with an enemy in range.
  if (StickAtRest() && !VirtualInput::GetButton(kFire)) return;
  // An enemy in range outranks the stick, so the hero can back away while facing it. Otherwise an
  // input strictly between -0.05 and 0.05 changes nothing, which keeps stick jitter from flipping
  // the sprite.
  bool right = IsFacingRight();
  if (GameObject* enemy = GetNearestEnemy()) {
    right = transform().position().x < enemy->transform().position().x;
  } else if (input.x >= 0.05f) {
    right = true;
  } else if (input.x <= -0.05f) {
    right = false;
  }
  if (right != IsFacingRight()) SetFacingRight(right);
}

GameObject* PlayerController::GetNearestEnemy() {
  std::array<engine::physics::Collider2D*, 32> found{};
  const Vec2 me = transform().position();
  // The buffer lives on the stack, so this per-frame query needs no allocation for its results. It
  // holds 32 colliders, and the nearest is picked from those reported.
  const int n = engine::physics::Physics2D::OverlapCircleNonAlloc(me, radius, found, layerEnemy);
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; i < n; ++i) {
    if (!found[static_cast<std::size_t>(i)]) continue;
    GameObject& obj = found[static_cast<std::size_t>(i)]->gameObject();
    // Measured to the object's position, not to the edge of its collider, so a large enemy can
    // overlap the circle and still rank as farther than a small one.
    const float d = (obj.transform().position() - me).Length();
    // Equal distances keep the first found.
    if (!best || d < bestDistance) {
      best = &obj;
      bestDistance = d;
    }
  }
  return best;
}

void PlayerController::LockMove() {
  isLockMove = true;
  // Update stops calling Move once the lock is on, so the animator would keep the last input and
  // go on running in place unless it is zeroed here.
  input = {0, 0};
  SetAnimatorFloat("Horizontal", 0);
  SetAnimatorFloat("Vertical", 0);
  SetAnimatorBool("Shoot", false);
  if (skeletonAnim) skeletonAnim->animationState().ClearTrack(1);
  // Put off by a frame so the cleared Shoot flag can reach the animator before the effects are
  // stopped.
  StartCoroutine(IEStopGunEffectNextFrame());
}

Routine PlayerController::IEStopGunEffectNextFrame() {
  co_await engine::runtime::NextFrame{};
  StopGunEffect();
}

void PlayerController::OnApplicationFocus(bool focus) {
  if (focus) {
    Log::Info("Focus");
    return;
  }
  Log::Info("Not Focus");
  // A finger lifted while the application is in the background may go unreported, which would
  // leave the gun firing on return. The touch button is therefore released here, and the stick is
  // reset below.
  VirtualInput::SetButton(kFire, false, VirtualInput::kTouch);
  // The play scene's controls may have been built after the hero woke.
  if (!joyStick) joyStick = GameObject::FindObjectOfType<engine::ui::Joystick>();
  if (joyStick) joyStick->ResetInput();
}

// ---------------------------------------------------------------------------------------------
// Talk, win and animation events

void PlayerController::TalkShow(Vec3 posMove) {
  StartCoroutine(IEWaitTalk(posMove));
}

Routine PlayerController::IEWaitTalk(Vec3 posMove) {
  if (m_animator) m_animator->SetEnabled(false);
  SetFacingRight(true);
  // Dividing by 6 gives a constant walking speed: 9 units take 1.5 seconds. The tween and the wait
  // share this value, so the idle clip starts on arrival.
  const float seconds = (posMove.xy() - transform().position()).Length() / 6.0f;
  engine::tween::DOMove(transform(), posMove.xy(), seconds).SetEase(Ease::Linear);
  // Held across the waits below, so the skeleton component has to live until the talk ends.
  engine::anim::AnimationState* state = skeletonAnim ? &skeletonAnim->animationState() : nullptr;
  if (state) state->SetAnimation(0, "AK/Run", true);
  co_await engine::runtime::WaitForSeconds{seconds};

  if (state) state->SetAnimation(0, "AK/Idle", true);
  if (objTalk) objTalk->SetActive(true);
  engine::anim::AnimationState* bubble = skeletonChatBox ? &skeletonChatBox->animationState() : nullptr;
  if (bubble) {
    if (auto* start = bubble->SetAnimation(0, "Start", false)) {
      // The same wait as in IEAppear: it ends on completion or when something else takes the
      // bubble's track.
      co_await engine::runtime::WaitUntil{
          [bubble, start] { return bubble->GetCurrent(0) != start || start->IsComplete(); }};
    }
    bubble->SetAnimation(0, "Idle", true);
  }
  if (objText) objText->SetActive(true);
  co_await engine::runtime::WaitForSeconds{4.5f};

  if (objText) objText->SetActive(false);
  if (bubble) {
    if (auto* end = bubble->SetAnimation(0, "End", false)) {
      co_await engine::runtime::WaitUntil{
          [bubble, end] { return bubble->GetCurrent(0) != end || end->IsComplete(); }};
    }
  }
  if (objTalk) objTalk->SetActive(false);
  if (GameManager::THIS) GameManager::THIS->CheckClearEnemey();
  // Undoes the switch-off at the top. A new early exit above this point would leave the hero
  // without its animator and the interaction lock in place.
  if (m_animator) m_animator->SetEnabled(true);
  if (GameManager::THIS && GameManager::THIS->objLockInteractive)
    GameManager::THIS->objLockInteractive->SetActive(false);
}

void PlayerController::ShowWinAnim() {
  // Not switched back on here; IEAppear does that when the hero next enters a level.
  if (m_animator) m_animator->SetEnabled(false);
  if (objArrow) objArrow->SetActive(false);
  ResetAllBooster();
  if (skeletonAnim) skeletonAnim->animationState().SetAnimation(0, "AK/GoAway", false);
}

void PlayerController::HandleAnimationStateEvent(engine::anim::TrackEntry&, const engine::anim::Event& e) {
  // An event without data has no name to compare, so it is dropped before name() is called.
  if (!e.data) return;
  // The names come from the skeleton's animation data and must match it letter for letter; others
  // fall through without effect.
  const std::string& name = e.name();
  if (name == "Smoke_Landing") {
    ShakeCamera(4);
    PlaySoundFX(audioJumpDown);
  } else if (name == "FootL") {
    PlaySoundFX(footL);
  } else if (name == "FootR") {
    PlaySoundFX(footR);
  } else if (name == "Fire") {
    // The shot is tied to this event in the clip, so it leaves at the right moment of the pose
    // even when the animation is played faster or slower.
    isShooting = true;
    if (parAWP) parAWP->Play();
    PlaySoundFX(audioAWP);
    StartCoroutine(IEShootAWP());
  } else if (name == "ShootShortGun") {
    PlaySoundFX(shortGun);
  } else if (name == "Reload") {
    PlaySoundFX(shortGunReload);
  } else if (name == "ShootRocket") {
    ShootRocket();
  }
}

void PlayerController::OnEvent(const std::string& message) {
  if (message == "bg") {
    PlaySoundFX(mainVoiceChat);
  } else if (message == "bg1") {
    PlaySoundFX(mainVoiceChat2);
  }
}

// Shares one audio source with PlaySound, so starting either replaces what the other was playing.
// PlaySoundFX goes through the sound manager instead and leaves this source alone.
void PlayerController::PlayLoop(const std::string& clip) {
  audioSource.SetVolume(SoundVolume());
  audioSource.SetLoop(true);
  audioSource.SetClip(engine::audio::ClipLibrary::Get(clip));
  audioSource.Play();
}

void PlayerController::PlaySound(const std::string& clip) {
  audioSource.SetVolume(SoundVolume());
  audioSource.SetLoop(false);
  audioSource.SetClip(engine::audio::ClipLibrary::Get(clip));
  audioSource.Play();
}

// The guns are in PlayerControllerGuns.cpp.

// ---------------------------------------------------------------------------------------------
// Damage, death and revive

void PlayerController::TakeDmg(float dmg) {
  if (isDead || isCannotTakeDmg) return;
  // A NaN would stay in currentHealth and fail the comparison below, killing the hero at once.
  if (!std::isfinite(dmg)) return;
  float hit = dmg;
  if (FightModeNow() == static_cast<int>(FightMode::Defense)) {
    // Defence mode scales the hit by the level's own factor: 20 at a factor of 0.5 costs 10. The
    // flash belongs to the other modes.
    if (GameManager::THIS) hit = dmg * GameManager::THIS->levelData.valueTakeDmg;
  } else if (hurtFlashEffect) {
    hurtFlashEffect->Flash();
  }
  currentHealth -= hit;
  // Health below one counts as dead: 10.5 less a hit of 10 leaves 0.5, which is then set to zero.
  if (currentHealth >= 1) {
    if (GameManager::THIS) GameManager::THIS->ShowHP(currentHealth, maxHealth);
    return;
  }
  // Set before the death sequence begins, so further hits return at the top and cannot start it
  // twice.
  isDead = true;
  currentHealth = 0;
  if (GameManager::THIS) GameManager::THIS->ShowHP(0, maxHealth);
  StopGunEffect();
  // The first death of a run offers a revive; a later one goes straight to the losing sequence.
  // The animator's Revive value is 1 while the offer stands, 2 once accepted and 0 when declined.
  if (!isFirstDead) {
    isFirstDead = true;
    SetAnimatorInt("Revive", 1);
    AIController::React(listObjectAI, AIController::Reaction::Scare);
    TweenCameraSize(3.5f, 2, [](PlayerController&) {
      if (GameManager::THIS) GameManager::THIS->ShowRevive();
    });
  } else {
    SetAnimatorTrigger("Die");
    AIController::React(listObjectAI, AIController::Reaction::PlayerDead);
    TweenCameraSize(3.5f, 2, [](PlayerController& p) { p.StartCoroutine(p.IELoseAfterDeath()); });
  }
}

Routine PlayerController::IELoseAfterDeath() {
  if (FightModeNow() == static_cast<int>(FightMode::Defense)) {
    // Set off before the wait, which gives the explosion two seconds before the losing screen.
    if (auto* wall = GameObject::FindObjectOfType<WallDefenseController>()) wall->Explosion();
  }
  co_await engine::runtime::WaitForSeconds{2};
  if (GameManager::THIS) GameManager::THIS->ShowLose();
}

void PlayerController::WinGameNotRecieveDmg() {
  isCannotTakeDmg = true;
}

void PlayerController::ReviveCharacter() {
  TweenCameraSize(5, 0.5f, [](PlayerController&) {});
  PlaySoundFX(audioRevive);
  // Immunity is raised before isDead drops, so no hit can land in between. IERevive lifts it two
  // seconds later.
  isCannotTakeDmg = true;
  isUsingSkill = false;
  // TakeDmg left health at zero, so this gives half: 100 of 200. The cap matters only if some
  // health remained.
  currentHealth = std::min(maxHealth, currentHealth + 0.5f * maxHealth);
  if (GameManager::THIS) GameManager::THIS->ShowHP(currentHealth, maxHealth);
  SetFacingRight(true);
  isDead = false;
  SetAnimatorInt("Revive", 2);
  AIController::React(listObjectAI, AIController::Reaction::PlayerRevive);
  StartCoroutine(IERevive());
}

Routine PlayerController::IERevive() {
  // Counted in real time, so a slowed or stopped time scale does not stretch the immunity.
  co_await engine::runtime::WaitForSecondsRealtime{2};
  if (GameManager::THIS) GameManager::THIS->CheckIsWinGameAfterRevive();
  isCannotTakeDmg = false;
}

void PlayerController::NotReviveCharacter() {
  ClearTrack1();
  SetAnimatorInt("Revive", 0);
  // IENotRevive waits in scaled time, which would not pass if the scale were still zero, and the
  // closing step would not be reached.
  Time::SetTimeScale(1);
  if (GameManager::THIS) {
    if (GameManager::THIS->objLockInteractive) GameManager::THIS->objLockInteractive->SetActive(true);
    GameManager::THIS->HideUIController();
  }
  SetAnimatorTrigger("Die");
  AIController::React(listObjectAI, AIController::Reaction::PlayerDead);
  StartCoroutine(IENotRevive());
}

Routine PlayerController::IENotRevive() {
  co_await engine::runtime::WaitForSeconds{2};
  if (GameManager::THIS) GameManager::THIS->CompleteClickNoThanks();
}

void PlayerController::DoSlowMotion() {
  if (FightModeNow() != static_cast<int>(FightMode::Protect))
    AIController::React(listObjectAI, AIController::Reaction::GameWin);
  StopGunEffect();
  StartCoroutine(IESlowMotion());
}

Routine PlayerController::IESlowMotion() {
  while (Time::timeScale() > 0.2f) {
    // The step is taken once per frame, so the length of the slowdown depends on the frame rate.
    // With a slowdownFactor of 0.1 the scale falls from 1 to about 0.2 in roughly eight frames,
    // then jumps back to 1. The factor has to be positive for the loop to end.
    Time::SetTimeScale(Time::timeScale() - slowdownFactor);
    co_await engine::runtime::NextFrame{};
  }
  Time::SetTimeScale(1);
}

void PlayerController::DisappearMaskProtect() {
  if (!trnSpriteMask) {
    if (objMask) objMask->SetActive(false);
    return;
  }
  // Copied so the callback captures the mask object alone and does not depend on the hero, but the
  // mask itself must last until the tween completes.
  GameObject* mask = objMask;
  engine::tween::DOScale(*trnSpriteMask, Vec2{20, 20}, 0.3f).OnComplete([mask] {
    if (mask) mask->SetActive(false);
  });
}

// ---------------------------------------------------------------------------------------------
// Stats and boosters

void PlayerController::CaculatorStat() {
  Log::Info("Caculator");
  if (!gunData || !playerData || !abilityData || !boosterData) LoadTables();
  const int gun = indexGunUsing;
  const int character = CharacterEquipped();
  const int gl = GunLevelOf(GunEquipped());
  const int cl = CharacterLevelOf(character);
  const GunElement* g = gunData->GetGunElementData(static_cast<GunType>(gun));
  const PlayerDataElement* p = playerData->GetPlayerElement(static_cast<CharacterType>(character));
  const AbilityData& a = *abilityData;
  const BoosterData& b = *boosterData;

  const float baseDamage = g ? AtLevel(g->baseDamage, gl, 10) : 10;
  // Bonuses are fractions added to 1, so an ability at zero leaves the base alone. A base of 10
  // with bonuses of 0.2 and 0.5 and one booster of 2 gives 1.2 * 1.5 * 10 * 2 = 36.
  damage = (1 + a.GetDmg(abiMultiShoot, abiDoubleBullet)) * (1 + a.GetBaseDmg(abiAttackDmgBoost)) *
           baseDamage * BoostFactor(b.valueBoosterDamage, boostX2Damage);

  baseAttackSpeed = g ? AtLevel(g->baseAttackSpeed, gl, 2) : 2;
  // The gun's speed at level 0, kept next to the current level's value; neither includes abilities
  // or boosters.
  startAttackSpeed = g ? AtLevel(g->baseAttackSpeed, 0, 2) : 2;
  attackSpeed = (1 + a.GetAttackSpeed(abiMultiShoot, abiDoubleBullet)) *
                (1 + a.GetBaseAttackSpeed(abiAttackSpeedBoost)) * baseAttackSpeed *
                BoostFactor(b.valueBoosterAttackSpeed, boostX2AttackSpeed);

  const float oldMax = maxHealth;
  const float baseHP = p ? AtLevel(p->baseHP, cl, 100) : 100;
  maxHealth = (1 + a.GetBaseMaxHealth(abiHealthBoost)) * baseHP * BoostFactor(b.valueHPBooster, boostX2HP);
  const float baseMove = p ? AtLevel(p->baseMoveSpeed, cl, moveSpeed) : moveSpeed;
  moveSpeed = baseMove * BoostFactor(b.valueBoosterMovementSpeed, boostX2MovementSpeed);

  if (maxHealth != oldMax) {
    // Health keeps its share of the bar when the maximum changes: 50 of 100 becomes 75 of 150. An
    // old maximum of zero has no share to keep, so the bar is filled.
    currentHealth = oldMax > 0 ? maxHealth * (currentHealth / oldMax) : maxHealth;
    if (GameManager::THIS) GameManager::THIS->ShowHP(currentHealth, maxHealth);
  }
  // Seconds between shots: a speed of 4 gives 0.25. A speed of zero or less falls back to one
  // second.
  delayTime = attackSpeed > 0 ? 1 / attackSpeed : 1;
  forceSpeed = g ? g->forceSpeed : 0;

  // Each bonus pairs one character with one gun: Captain with the AK turns 40 damage into 50. The
  // stats were rebuilt from the tables above, so repeated calls do not pile the bonus up.
  switch (static_cast<CharacterType>(character)) {
    case CharacterType::RedGunner:
      if (gun == static_cast<int>(GunType::Bizon)) damage *= 2;
      break;
    case CharacterType::Captain:
      if (gun == static_cast<int>(GunType::AK)) damage *= 1.25f;
      break;
    case CharacterType::Rocker:
      if (gun == static_cast<int>(GunType::AWP)) attackSpeed *= 1.5f;
      break;
    case CharacterType::Badman:
      if (gun == static_cast<int>(GunType::GatlingGun)) damage *= 1.2f;
      break;
    default:
      break;
  }
}

void PlayerController::IncreaseBooster(int type) {
  PlaySoundFX(audioCollectBooster);
  // Clears only the visible effects. The boostX2 counts stay, so a booster of another kind that is
  // still running keeps its share in the stats.
  ResetAllBooster();
  switch (static_cast<ObstacleType>(type)) {
    case ObstacleType::Fridge:
      if (objParBooster[0]) objParBooster[0]->SetActive(true);
      ++boostX2Damage;
      break;
    case ObstacleType::Payphone:
      if (objParBooster[1]) objParBooster[1]->SetActive(true);
      ++boostX2MovementSpeed;
      if (skeletonGhostPlayer) skeletonGhostPlayer->ghostingEnabled = true;
      break;
    case ObstacleType::Electric:
      if (objParBooster[2]) objParBooster[2]->SetActive(true);
      ++boostX2AttackSpeed;
      break;
    case ObstacleType::HealBox:
      if (ObjectPooling::THIS) {
        if (GameObject* fx = ObjectPooling::THIS->GetPooledObject("BoosterHp")) {
          fx->transform().SetPosition(transform().position());
          fx->SetActive(true);
        }
      }
      // A higher maximum raises current health in proportion inside CaculatorStat. This case shows
      // a one-off pooled effect instead of a lasting one, then refreshes the bar and returns by
      // itself.
      ++boostX2HP;
      CaculatorStat();
      if (GameManager::THIS) GameManager::THIS->ShowHP(currentHealth, maxHealth);
      return;
    // Other obstacle types change no count, so the stats need no recalculation.
    default:
      return;
  }
  CaculatorStat();
}

void PlayerController::ResetBooster(int indexBooster) {
  if (indexBooster >= 0 && indexBooster < static_cast<int>(objParBooster.size()) &&
      objParBooster[static_cast<std::size_t>(indexBooster)])
    objParBooster[static_cast<std::size_t>(indexBooster)]->SetActive(false);
  // Reads the boostX2 counts, which this method does not lower, so the expired booster's count has
  // to be reduced before the call for the stats to drop.
  CaculatorStat();
  if (!skeletonAnim) return;
  engine::anim::TrackEntry* current = skeletonAnim->animationState().GetCurrent(0);
  Log::Info("Name:", current ? current->animation().name() : std::string_view());
  // A shooting clip already on the track keeps its old pace unless it is given the new scale here.
  if (current && current->animation().name() == "AK/Attack_Stand")
    current->timeScale = GetScaleTimeShootInAnim();
}

void PlayerController::ResetAllBooster() {
  for (GameObject* par : objParBooster) {
    if (par) par->SetActive(false);
  }
  if (skeletonGhostPlayer) skeletonGhostPlayer->ghostingEnabled = false;
}

void PlayerController::RegenHpAbility() {
  ++abiHeal;
  // Heals 30 percent of the maximum, capped: at a maximum of 100, 50 becomes 80 and 80 becomes
  // 100.
  currentHealth = std::min(maxHealth, currentHealth + 0.3f * maxHealth);
  if (GameManager::THIS) GameManager::THIS->ShowHP(currentHealth, maxHealth);
}

// ---------------------------------------------------------------------------------------------
// Helpers

template <class F>
void PlayerController::TweenCameraSize(float size, float duration, F&& then) {
  engine::render::Camera* cam = MainCamera();
  if (!cam) {
    // Callers hang the next step of a sequence on `then`, such as the appearance or the revive
    // offer, so it has to run even with no camera to zoom.
    then(*this);
    return;
  }
  // Two live zooms would both write the camera size every frame, so the earlier one is ended
  // first.
  cameraTween_.Kill();
  cameraTween_ = Tweens::To([cam] { return cam->orthographicSize; },
                            [cam](float v) { cam->orthographicSize = v; }, size, duration)
                     .SetTarget(&cam->transform())
                     .OnComplete([this, then] { then(*this); });
}

void PlayerController::SetAnimatorFloat(const char* name, float value) {
  // The controller is swapped with the gun and may lack a parameter; checking first turns the call
  // into a no-op. The setters below follow the same rule.
  if (m_animator && m_animator->HasParameter(name)) m_animator->SetFloat(name, value);
}

void PlayerController::SetAnimatorBool(const char* name, bool value) {
  if (m_animator && m_animator->HasParameter(name)) m_animator->SetBool(name, value);
}

void PlayerController::SetAnimatorInt(const char* name, int value) {
  if (m_animator && m_animator->HasParameter(name)) m_animator->SetInteger(name, value);
}

void PlayerController::SetAnimatorTrigger(const char* name) {
  if (m_animator && m_animator->HasParameter(name)) m_animator->SetTrigger(name);
}

void PlayerController::ResetAnimatorTrigger(const char* name) {
  if (m_animator && m_animator->HasParameter(name)) m_animator->ResetTrigger(name);
}

void PlayerController::ClearTrack1() {
  // Mixes track 1 out over zero seconds, so its pose gives way at once.
  if (skeletonAnim) skeletonAnim->animationState().SetEmptyAnimation(1, 0);
}

void PlayerController::PlaySoundFX(const std::string& clip) {
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager && !clip.empty())
    ObjectPooling::THIS->SoundManager->PlaySoundFX(clip);
}

void PlayerController::ShakeCamera(int preset, bool stopFirst) {
  auto* follower = engine::render::CameraFollower::Instance();
  if (!follower) return;
  if (stopFirst) follower->StopShake();
  follower->Shake(preset);
}

void PlayerController::SetMeshVisible(bool visible) {
  if (skeletonAnim) skeletonAnim->visible = visible;
  if (!meshPlayer) return;
  std::vector<engine::render::ShapeRenderer*> shapes;
  // The hero may be drawn by the skeleton, by shape renderers under meshPlayer, or by both.
  // Inactive children are included so that a part activated later has the right visibility.
  meshPlayer->GetComponentsInChildren(shapes, true);
  for (auto* s : shapes) s->SetEnabled(visible);
}

}  // namespace game
