// PlayerController's guns: the per-frame routine of each gun type, its bursts and volleys, the
// beam guns' targeting, and stopping the lasting effects.

#include <array>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Bone.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletBase.h"
#include "game/hero/ControlLineAWP.h"
#include "game/hero/ControlLineLaserBullet.h"
#include "game/hero/Controller2D.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::Transform;
using engine::runtime::Vec2;
using engine::runtime::Vec3;
using engine::ui::VirtualInput;

namespace {

// Name of the virtual button that every gun routine here polls, both for holding and for release.
constexpr const char* kFire = "Fire1";
constexpr const char* kScopeBone = "scope";
constexpr float kBulletHeightTweenSeconds = 0.6f;
// NaN stands for "no height tween", since any real height, 0 included, is a valid target. NaN does
// not compare equal even to itself, so FireBullet has to test for it with isnan.
constexpr float kNoTween = std::numeric_limits<float>::quiet_NaN();
// These are layer indices, compared directly with GameObject::layer(). They are not bit masks, and
// they must match the layer numbers the game objects carry.
constexpr int kEnemyLayer = 6;
constexpr int kObstacleLayer = 8;
// Seconds between damage ticks of the electro and laser beams. Both timers restart from 0 and drop
// the surplus, so at 0.04 s a frame the tick comes on the third frame, after 0.12 s.
constexpr float kBeamTick = 0.1f;
constexpr float kLaserLength = 15;
constexpr float kLaserRestart = 0.2f;  // the laser's attack-while-running animation restarts this often
// Height step between neighbouring gatling barrels, multiplied by prevShoot (-1, 0 or 1).
constexpr float kGatlingBarrel = 0.3f;
constexpr float kFlameSpeed = 10;
// Offsets from the facing, giving a fan 20 degrees wide with one pellet going straight ahead.
constexpr std::array<float, 5> kPelletDegrees = {10, 5, 0, -5, -10};

// Positive degrees turn counterclockwise with y up; the length is kept and z is dropped. For
// example (1, 0) turned by 10 degrees gives about (0.98, 0.17).
Vec3 Rotated(Vec3 v, float degrees) {
  const float r = degrees * engine::runtime::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, 0};
}

// Two points in the same place give the zero vector instead of a division by zero, so callers must
// accept a direction of no length. An offset of (3, 4) gives (0.6, 0.8).
Vec3 UnitTowards(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  const float length = d.Length();
  return length > 0 ? Vec3{d.x / length, d.y / length, 0} : Vec3{};
}

// Effects are optional: without a pool or a free object nothing is shown and the shot carries on.
// The object is moved before it is activated, so it does not start at its previous spot.
void PlaceEffect(const char* pool, Vec2 at) {
  if (!ObjectPooling::THIS) return;
  GameObject* fx = ObjectPooling::THIS->GetPooledObject(pool);
  if (!fx) return;
  fx->transform().SetPosition(at);
  fx->SetActive(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dispatch

void PlayerController::Shoot() {
  // indexGunUsing is cast straight to GunType, so its numbers must follow the enum. The routines
  // add the frame time to their timers and watch for the button's release, so they need one call
  // per frame even while fire is not held.
  switch (static_cast<GunType>(indexGunUsing)) {
    case GunType::AK:
      ShootAK();
      break;
    case GunType::Bizon:
      ShootBizon();
      break;
    case GunType::GatlingGun:
      ShootGatlingGun();
      break;
    case GunType::AWP:
      ShootAWP();
      break;
    case GunType::ElectroGun:
      ShootElectroGun();
      break;
    case GunType::PulseRifle:
      ShootPulseRifle();
      break;
    case GunType::ShortGun:
      ShootShotGun();
      break;
    case GunType::BigJoe:
      ShootBigJoe();
      break;
    case GunType::LaserGun:
      ShotLaser();
      break;
    case GunType::FlameGun:
      ShootFlame();
      break;
    default:  // the rocket is the skill's, fired by its animation
      break;
  }
}

void PlayerController::FindGunObjects() {
  // References that are already set are kept; otherwise the hero's children are searched before
  // the whole scene. Whatever is found is switched off, so no line, flame box or beam shows before
  // its gun is used.
  if (!controlLineAWP) controlLineAWP = GetComponentInChildren<ControlLineAWP>(true);
  if (!controlLineAWP) controlLineAWP = GameObject::FindObjectOfType<ControlLineAWP>(true);
  if (controlLineAWP) controlLineAWP->gameObject().SetActive(false);
  if (!controlLineElectro) controlLineElectro = GetComponentInChildren<ControlLineLaserBullet>(true);
  if (!controlLineElectro) controlLineElectro = GameObject::FindObjectOfType<ControlLineLaserBullet>(true);
  if (controlLineElectro) controlLineElectro->StopShoot();
  // A box found under this path replaces an objFlameBox set earlier; when the path is absent, the
  // earlier one stays.
  if (Transform* box = transform().Find("ShootPoint/Flame/FlameBox")) objFlameBox = &box->gameObject();
  if (objFlameBox) objFlameBox->SetActive(false);
  if (Transform* beam = transform().Find("LaserBeam"))
    laserBeam = beam->gameObject().GetComponent<engine::render::LineRenderer>();
  UpdateLaserBeam(false);
}

// ---------------------------------------------------------------------------------------------
// Pulse guns

bool PlayerController::PulseGunStep(ParticleSystem* muzzle, const char* runAnimation,
                                    const std::string& sound) {
  // Shared frame step of the pulse guns: cooldown, muzzle flash, running animation, sound and
  // recoil. It returns true only on a frame that fires, and the caller then releases the bullets.
  const float dt = Time::deltaTime();
  timeElapsed += dt;
  bool fired = false;
  // The timer also runs while fire is up, so a press after a pause fires at once. It restarts from
  // 0 at the shot, so with a delay of 0.1 s and frames of 0.04 s the shots come 0.12 s apart.
  if (VirtualInput::GetButton(kFire) && timeElapsed >= delayTime) {
    fired = true;
    SetAnimatorBool("Shoot", true);
    if (muzzle) muzzle->Play();
    isShooting = true;
    timeElapsed = 0;
    timeElapsedForceShoot = 0;
    // At rest, track 1 is emptied so that the attack on track 0 is not covered; on the move, the
    // running attack is laid over it on track 1.
    if (StickAtRest()) {
      ClearTrack1();
    } else if (skeletonAnim) {
      trackEntry = skeletonAnim->animationState().SetAnimation(1, runAnimation, false);
    }
    PlaySoundFX(sound);
  }
  if (VirtualInput::GetButtonUp(kFire)) {
    SetAnimatorBool("Shoot", false);
    // A release soon after a shot leaves the running attack on track 1 to play out; it is cleared
    // here only when the delay has already passed.
    if (timeElapsed >= delayTime) ClearTrack1();
  }
  // The recoil: a short push back against the facing while the stick rests.
  if (isShooting && timeElapsedForceShoot <= timeForceShoot) {
    // The recoil time runs down even while the hero moves, so letting go of the stick late gives
    // only what is left of the push. The direction is the one stored by the latest bullets,
    // because callers set it after this step returns.
    timeElapsedForceShoot += dt;
    if (StickAtRest() && controller) controller->Move(directionForceShoot * (-forceSpeed * dt));
  } else {
    isShooting = false;
  }
  return fired;
}

void PlayerController::ShootAK() {
  // The step must run on every call to keep the timers going; the shell and the burst follow only
  // on a frame that fired. One shell drops per trigger shot, however many bullets the burst
  // releases.
  if (!PulseGunStep(parMuzzle, "AK/Attack_Run", gunAk)) return;
  if (parShell_) parShell_->Emit(1);
  StartCoroutine(IEShotMultipleAK());
}

void PlayerController::ShootBizon() {
  if (!PulseGunStep(parMuzzle, "Bizon/Attack_Run", gunBizon)) return;
  if (parShell_) parShell_->Emit(1);
  StartCoroutine(IEShootMultipleBizon());
}

void PlayerController::ShootPulseRifle() {
  if (!PulseGunStep(parPulseRifle, "PulseRifle/Attack_Run", pulser)) return;
  StartCoroutine(IEShotMultiplePulseRifle());
}

void PlayerController::ShootGatlingGun() {
  if (!PulseGunStep(parMuzzle, "GatlingGun/Attack_Run", audioGatlingun)) return;
  if (parGatlingun) parGatlingun->Play();
  if (parShell_) parShell_->Emit(1);
  StartCoroutine(IEShootGatlingGun());
}

void PlayerController::ShootShotGun() {
  // The shot's sound comes from the attack animation's "ShootShotGun" event.
  static const std::string kNoSound;
  if (!PulseGunStep(parShortGun, "ShortGun/Attack_Run", kNoSound)) return;
  ShootShotGunBullet();
}

void PlayerController::ShootBigJoe() {
  if (!PulseGunStep(parMuzzle, "BigJoe/Attack_Run", bigjoe)) return;
  // Big Joe stores its recoil direction here, since ShootBigJoeBullet does not set it.
  directionForceShoot = Facing();
  ShootBigJoeBullet();
}

Routine PlayerController::IEShotMultipleAK() {
  // This is a plain function that passes on BurstA's routine, so the caller's StartCoroutine
  // drives the burst itself.
  return BurstA("BulletAK47", 5, true);
}

Routine PlayerController::IEShootMultipleBizon() {
  return BurstA("BulletGun1", 5, true);
}

Routine PlayerController::IEShotMultiplePulseRifle() {
  return BurstA("PulseRifleBullet", 5, true);
}

Routine PlayerController::IEShootAWP() {
  // With several volleys the sniper holds its line: no random aim height.
  return BurstA("AwpBullet", 17, abiMultiShoot <= 0);
}

Routine PlayerController::BurstA(const char* pool, int shakePreset, bool randomAim) {
  // Fires abiMultiShoot + 1 volleys, each of one, two or three bullets depending on
  // abiDoubleBullet. With abiMultiShoot 2 and abiDoubleBullet 1 that is 3 volleys of 2, or 6
  // bullets. The camera shakes once for the whole burst. The pool name is held as a pointer across
  // the waits, so it must outlive them, as a literal does.
  ShakeCamera(shakePreset);
  const float y = trnShootPoint ? trnShootPoint->position().y : transform().position().y;
  // The height is drawn once and shared by all volleys: with the muzzle at 1.0 it lies between 0.8
  // and 1.2. Bullets leave at the muzzle and drift to this height during the tween.
  const float aim = randomAim ? engine::runtime::Random::Range(y - 0.2f, y + 0.2f) : y;
  // A negative abiMultiShoot counts as 0, so at least one volley is fired.
  const int volleys = std::max(0, abiMultiShoot) + 1;
  for (int v = 0; v < volleys; ++v) {
    if (v > 0) co_await timeDelayMultiShoot;
    // Facing and muzzle are read again for each volley, so later volleys follow a hero who moves
    // or turns. The aim height stays that of the first volley.
    const Vec3 f = Facing();
    const Vec3 from = trnShootPoint ? Vec3{trnShootPoint->position()} : Vec3{transform().position()};
    if (abiDoubleBullet <= 0) {
      FireBullet(pool, from, f, speedBullet, aim);
    } else if (abiDoubleBullet == 1) {
      // Start and target heights are shifted by the same amount, so the pair keeps its gap of 0.2
      // all the way instead of converging on one line.
      FireBullet(pool, from + Vec3{0, 0.1f}, f, speedBullet, aim + 0.1f);
      FireBullet(pool, from + Vec3{0, -0.1f}, f, speedBullet, aim - 0.1f);
    } else {
      FireBullet(pool, from + Vec3{0, -0.2f}, f, speedBullet, aim - 0.2f);
      FireBullet(pool, from, f, speedBullet, aim);
      FireBullet(pool, from + Vec3{0, 0.2f}, f, speedBullet, aim + 0.2f);
    }
    directionForceShoot = f;
  }
}

Routine PlayerController::IEShootGatlingGun() {
  ShakeCamera(16);
  // Three barrels, fired in turn: middle, top, bottom.
  prevShoot = prevShoot == 1 ? -1 : prevShoot + 1;
  // prevShoot is a member, so the barrel order carries on from one shot to the next. The muzzle is
  // read once here and serves every volley of this shot.
  const Vec3 shoot = trnShootPoint ? Vec3{trnShootPoint->position()} : Vec3{transform().position()};
  // With the muzzle at height 1.0, prevShoot values of -1, 0 and 1 give barrels at 0.7, 1.0 and
  // 1.3.
  const float b = shoot.y + static_cast<float>(prevShoot) * kGatlingBarrel;
  const char* pool = "GatlingGunBullet";
  if (abiMultiShoot <= 0) {
    const Vec3 f = Facing();
    const Vec3 from{shoot.x, b, 0};
    if (abiDoubleBullet <= 0) {
      // A single bullet gets no tween and simply keeps its barrel's height.
      FireBullet(pool, from, f, speedBullet, kNoTween);
    } else if (abiDoubleBullet == 1) {
      // The bullets start 0.1 apart and spread to 0.4 apart within the tween time, so the pair
      // opens out as it flies.
      FireBullet(pool, from + Vec3{0, 0.05f}, f, speedBullet, b + 0.2f);
      FireBullet(pool, from + Vec3{0, -0.05f}, f, speedBullet, b - 0.2f);
    } else {
      FireBullet(pool, from + Vec3{0, -0.05f}, f, speedBullet, b - 0.4f);
      FireBullet(pool, from, f, speedBullet, b);
      FireBullet(pool, from + Vec3{0, 0.05f}, f, speedBullet, b + 0.4f);
    }
    directionForceShoot = f;
    co_return;
  }
  // Several volleys all leave from where the first did; they do not follow the hero.
  const Vec3 from{shoot.x, b, 0};
  for (int v = 0; v <= abiMultiShoot; ++v) {
    if (v > 0) co_await timeDelayMultiShoot;
    // Only the facing is read again: if the hero turns during the burst, later volleys fly the
    // other way but still leave from the first muzzle position.
    const Vec3 f = Facing();
    if (abiDoubleBullet <= 0) {
      FireBullet(pool, from, f, speedBullet, b);
    } else if (abiDoubleBullet == 1) {
      // The spread is half that of a lone volley: the pair ends 0.2 apart instead of 0.4, and the
      // trio below reaches 0.2 to each side instead of 0.4.
      FireBullet(pool, from + Vec3{0, 0.05f}, f, speedBullet, b + 0.1f);
      FireBullet(pool, from + Vec3{0, -0.05f}, f, speedBullet, b - 0.1f);
    } else {
      FireBullet(pool, from + Vec3{0, -0.05f}, f, speedBullet, b - 0.2f);
      FireBullet(pool, from, f, speedBullet, b);
      FireBullet(pool, from + Vec3{0, 0.05f}, f, speedBullet, b + 0.2f);
    }
    directionForceShoot = f;
  }
}

void PlayerController::ShootShotGunBullet() {
  const Vec3 f = Facing();
  const Vec3 from = trnShootPoint ? Vec3{trnShootPoint->position()} : Vec3{transform().position()};
  for (float degrees : kPelletDegrees) {
    const Vec3 d = Rotated(f, degrees);
    FireBullet("ShotGunBullet", from, d, speedBullet, kNoTween);
    // Each pellet overwrites the direction, so the last one, turned by -10 degrees, is what the
    // recoil pushes against.
    directionForceShoot = d;
  }
}

void PlayerController::ShootBigJoeBullet() {
  const Vec3 f = Facing();
  const Vec3 from = trnShootPoint ? Vec3{trnShootPoint->position()} : Vec3{transform().position()};
  FireBullet("BigJoeBullet", from, f, speedBullet, kNoTween);
}

GameObject* PlayerController::FireBullet(const char* pool, Vec3 from, Vec3 direction, float speed,
                                         float targetHeight) {
  // Returns null when there is no pool or no free object, and the shot is then dropped silently.
  // The direction is multiplied by the speed as it stands, so it should have length 1.
  if (!ObjectPooling::THIS) return nullptr;
  GameObject* obj = ObjectPooling::THIS->GetPooledObject(pool);
  if (!obj) return nullptr;
  Transform& t = obj->transform();
  // A reused bullet may still carry the height tween of its last flight, which would pull it away
  // from the new path. It must be ended before the position is set.
  engine::tween::TweenManager::Instance().Kill(&t);
  t.SetPosition(from.xy());
  // Activation comes after the placement, so the bullet wakes at the muzzle, and before Shoot, so
  // it is already active when it gets its velocity.
  obj->SetActive(true);
  if (auto* bullet = obj->GetComponent<BulletBase>()) bullet->Shoot(direction * speed, true);
  if (!std::isnan(targetHeight)) engine::tween::DOMoveY(t, targetHeight, kBulletHeightTweenSeconds);
  return obj;
}

void PlayerController::FireAKBullet(Vec3 from, Vec3 direction, float targetHeight) {
  FireBullet("BulletAK47", from, direction, speedBullet, targetHeight);
}

// ---------------------------------------------------------------------------------------------
// Sniper

void PlayerController::ShootAWP() {
  const float dt = Time::deltaTime();
  timeElapsed += dt;
  if (VirtualInput::GetButton(kFire) && timeElapsed >= delayTime) {
    // No bullet here: the attack animation's "Fire" event releases the volley.
    SetAnimatorBool("Shoot", true);
    // Restarting the timer also hides the aim line below until half the delay has passed again.
    timeElapsed = 0;
    timeElapsedForceShoot = 0;
    if (StickAtRest()) {
      ClearTrack1();
    } else if (skeletonAnim) {
      trackEntry = skeletonAnim->animationState().SetAnimation(1, "AWP/Attack_Run", false);
      // The call also clears "Shoot", undoing the flag set a few lines above while the hero runs.
      // It stands outside the entry check, so the flag is cleared even when no entry came back.
      const float scale = GetScaleTimeShootInAnim();
      if (trackEntry) trackEntry->timeScale = scale;
    }
  }
  if (VirtualInput::GetButtonUp(kFire)) {
    SetAnimatorBool("Shoot", false);
    if (timeElapsed >= delayTime) ClearTrack1();
  }
  // The push back lasts up to timeForceShoot, and as with the pulse guns its time runs on while
  // the stick is in use.
  if (isShooting) {
    if (timeElapsedForceShoot > timeForceShoot) {
      isShooting = false;
      SetAnimatorBool("Shoot", false);
    } else {
      timeElapsedForceShoot += dt;
      if (StickAtRest() && controller) controller->Move(directionForceShoot * (-forceSpeed * dt));
    }
  }
  // The aim line shows once half the interval since the last shot has passed.
  if (timeElapsed > 0.5f * delayTime) {
    isShooting = false;
    ClearTrack1();
    if (controlLineAWP) {
      if (!controlLineAWP->gameObject().activeSelf()) controlLineAWP->gameObject().SetActive(true);
      // The rig's scope bone carries the sight through the aim; a scene point stands in without it.
      const Transform* scope = trnPosBinoculars ? trnPosBinoculars : trnShootPoint;
      Vec2 start = scope ? scope->position() : transform().position();
      if (skeletonAnim && skeletonAnim->valid() && skeletonAnim->skeleton().FindBone(kScopeBone))
        start = skeletonAnim->BoneWorldPosition(kScopeBone);
      controlLineAWP->ShowLine(Vec3{start}, IsFacingRight());
    }
  } else if (controlLineAWP && controlLineAWP->gameObject().activeSelf()) {
    controlLineAWP->gameObject().SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Electro gun

void PlayerController::ShootElectroGun() {
  timeElapsed += Time::deltaTime();
  if (VirtualInput::GetButton(kFire)) {
    SetAnimatorBool("Shoot", true);
    // Particles, sound and beam are kept up rather than restarted: each starts only when it is not
    // already running, so this can be repeated on every frame of the hold.
    if (parElectric && !parElectric->isPlaying()) parElectric->Play();
    isShooting = true;
    if (StickAtRest()) {
      ClearTrack1();
    } else if (timeElapsed >= delayTime && skeletonAnim) {
      trackEntry = skeletonAnim->animationState().SetAnimation(1, "ElectroGun/Attack_Run", false);
      const float scale = GetScaleTimeShootInAnim();
      if (trackEntry) trackEntry->timeScale = scale;
      timeElapsed = 0;
    }
    if (!audioSource.IsPlaying()) PlayLoop(electro);
    // The points are the member list that GetTargetElectro refills, so the reference is good only
    // until the next call.
    std::vector<Vec3>& points = GetTargetElectro();
    if (controlLineElectro) controlLineElectro->Shoot(points);
  }
  if (VirtualInput::GetButtonUp(kFire)) {
    // Filling the timer lets the next press start the running attack at once instead of waiting
    // out the delay.
    timeElapsed = delayTime;
    SetAnimatorBool("Shoot", false);
    if (parElectric) parElectric->Stop();
    ClearTrack1();
    if (controlLineElectro) controlLineElectro->StopShoot();
    audioSource.Stop();
  }
}

std::vector<Vec3>& PlayerController::GetTargetElectro() {
  // Builds the beam's points, muzzle first, and deals the damage when a tick is due. It adds the
  // frame time itself, so a second call in one frame would speed up the damage.
  timeCaculatorDmg += Time::deltaTime();
  const bool tick = timeCaculatorDmg >= kBeamTick;
  if (tick) timeCaculatorDmg = 0;
  trnTagetElectro.clear();

  // The two nearest colliders within reach; at equal distances the first found wins.
  std::array<engine::physics::Collider2D*, 64> found{};
  const Vec2 me = transform().position();
  const int n = engine::physics::Physics2D::OverlapCircleNonAlloc(me, radiusElectro, found, layerElectro);
  GameObject* t1 = nullptr;
  GameObject* t2 = nullptr;
  float d1 = 0, d2 = 0;
  for (int i = 0; i < n; ++i) {
    engine::physics::Collider2D* c = found[static_cast<std::size_t>(i)];
    if (!c) continue;
    GameObject& obj = c->gameObject();
    // An object with several colliders is found several times; without this check it could take
    // both places and be hit twice per tick.
    if (&obj == t1 || &obj == t2) continue;
    const float d = (obj.transform().position() - me).Length();
    // A new nearest pushes the old one into second place. Distances 3, 5, 2 give first 3, then 3
    // and 5, then 2 and 3.
    if (!t1 || d < d1) {
      t2 = t1;
      d2 = d1;
      t1 = &obj;
      d1 = d;
    } else if (!t2 || d < d2) {
      t2 = &obj;
      d2 = d;
    }
  }

  const Vec3 from = trnShootPoint ? Vec3{trnShootPoint->position()} : Vec3{me};
  trnTagetElectro.push_back(from);
  if (!t1) {
    const Vec3 f = Facing();
    // With nobody in reach the beam goes straight ahead and ends at the first thing struck or at
    // full reach. This branch places the effect but deals no damage.
    const auto hit = engine::physics::Physics2D::Raycast(from.xy(), f.xy(), radiusElectro, layerMaskLaser);
    const Vec3 end = hit ? Vec3{hit.point} : from + f * radiusElectro;
    trnTagetElectro.push_back(end);
    if (tick) PlaceEffect("ElectroEffect", end.xy());
    return trnTagetElectro;
  }
  const Vec3 p1 = Vec3{t1->transform().position()} + offset;
  trnTagetElectro.push_back(p1);
  // Both targets are near the hero, yet they may be far from each other. With a reach of 5,
  // enemies 4 away on opposite sides are 8 apart, so the beam stops at the first and the second is
  // spared.
  const bool chain = t2 && (t2->transform().position() - t1->transform().position()).Length() < radiusElectro;
  const Vec3 p2 = t2 ? Vec3{t2->transform().position()} + offset : Vec3{};
  if (chain) trnTagetElectro.push_back(p2);
  // The points are needed on every frame to draw the beam, while damage and effects wait for the
  // tick.
  if (!tick) return trnTagetElectro;
  if (t2) PlaySoundFX(audioGatlingun);
  DamageBeamTarget(*t1, from);
  PlaceEffect("ElectroEffect", p1.xy());
  if (chain) {
    // The second target's hit direction is also taken from the muzzle, not from the first target.
    DamageBeamTarget(*t2, from);
    PlaceEffect("ElectroEffect", p2.xy());
  }
  return trnTagetElectro;
}

void PlayerController::DamageBeamTarget(GameObject& target, Vec3 from) {
  // The direction runs from the muzzle to the target, so a push along it leads away from the hero.
  const Vec3 d = UnitTowards(from.xy(), target.transform().position());
  // The layer decides which component is looked up in the target or its parents. If that component
  // is missing, the hit does nothing.
  if (target.layer() == kEnemyLayer) {
    if (auto* enemy = target.GetComponentInParent<EnemyBase>()) enemy->TakeDmg(damage, d, true);
  } else if (auto* obstacle = target.GetComponentInParent<ObstacleBase>()) {
    obstacle->TakeDmg(damage, d);
  }
}

// ---------------------------------------------------------------------------------------------
// Laser gun

void PlayerController::ShotLaser() {
  const float dt = Time::deltaTime();
  timeElapsed += dt;
  // This clock runs without fire too, so the first contact after a pause does damage at once.
  timeDPSLaser += dt;
  if (VirtualInput::GetButton(kFire)) {
    if (parLaserGun && !parLaserGun->isPlaying()) parLaserGun->Play();
    SetAnimatorBool("Shoot", true);
    isShooting = true;
    if (StickAtRest()) {
      ClearTrack1();
    } else if (timeElapsed >= kLaserRestart && skeletonAnim) {
      ClearTrack1();
      trackEntry = skeletonAnim->animationState().SetAnimation(1, "LaserGun/Attack_Run", false);
      timeElapsed = 0;
    }
    if (!audioSource.IsPlaying()) PlayLoop(laser);
    // The hit test must come before the drawing: it sets targetPosition, which UpdateLaserBeam
    // uses as the beam's far end. The other way round the beam would trail by a frame.
    ShotLaserHit();
    UpdateLaserBeam(true);
  }
  if (VirtualInput::GetButtonUp(kFire)) {
    // The next press can then start the running attack without waiting for the restart time.
    timeElapsed = kLaserRestart;
    if (parLaserGun) parLaserGun->Stop();
    SetAnimatorBool("Shoot", false);
    if (delayTime <= kLaserRestart) ClearTrack1();
    audioSource.Stop();
    UpdateLaserBeam(false);
  }
}

void PlayerController::ShotLaserHit() {
  const Vec3 f = Facing();
  const Vec3 from = trnShootPoint ? Vec3{trnShootPoint->position()} : Vec3{transform().position()};
  const auto hit = engine::physics::Physics2D::Raycast(from.xy(), f.xy(), kLaserLength, layerMaskLaser);
  if (!hit) {
    // A miss still sets the end point, or the beam would stay pinned to the last thing it struck.
    // The damage clock is left running, so sweeping onto a target hurts it at once.
    targetPosition = from + f * kLaserLength;
    return;
  }
  // Only the damage and the spark wait for the tick; the end point below is refreshed on every
  // frame. Hitting a wall uses up the tick as well.
  if (timeDPSLaser >= kBeamTick) {
    timeDPSLaser = 0;
    PlaceEffect("LaserEffect", hit.point);
    GameObject& obj = hit.collider->gameObject();
    // Other layers (the map's walls) stop the beam without taking damage.
    if (obj.layer() == kEnemyLayer || obj.layer() == kObstacleLayer) DamageBeamTarget(obj, from);
  }
  targetPosition = Vec3{hit.point};
}

void PlayerController::UpdateLaserBeam(bool shown) {
  if (!laserBeam) return;
  // The state is written only when it changes, since this runs on every frame of the hold.
  if (laserBeam->enabled() != shown) laserBeam->SetEnabled(shown);
  if (!shown) return;
  const Vec2 from = trnShootPoint ? trnShootPoint->position() : transform().position();
  if (laserBeam->positionCount() != 2) laserBeam->SetPositionCount(2);
  laserBeam->SetPosition(0, from);
  laserBeam->SetPosition(1, targetPosition.xy());
}

void PlayerController::SkeletonAnimation_UpdateLocal() {
  if (!bone || !skeletonAnim) return;
  // Brings the laser's end point from world space into the hero's own space, where the bone lives.
  // Multiplying by scaleX mirrors it for a flipped skeleton: at -1, an x of 4 becomes -4.
  const Vec2 local = transform().InverseTransformPoint(targetPosition.xy());
  bone->local().x = local.x * skeletonAnim->skeleton().scaleX;
  bone->local().y = local.y;
}

// ---------------------------------------------------------------------------------------------
// Flame gun

void PlayerController::ShootFlame() {
  // No shot timer runs here: the flame and its box stay on for as long as the button is held.
  if (VirtualInput::GetButton(kFire)) {
    SetAnimatorBool("Shoot", true);
    isShooting = true;
    if (parFlame && !parFlame->isPlaying()) {
      // The emitter turns with the shoot point, which already faces the way the hero does.
      parFlame->startSpeed = {kFlameSpeed, kFlameSpeed * 1.3f};
      parFlame->Play();
    }
    if (objFlameBox && !objFlameBox->activeSelf()) objFlameBox->SetActive(true);
    if (StickAtRest()) {
      ClearTrack1();
    } else if (skeletonAnim) {
      trackEntry = skeletonAnim->animationState().SetAnimation(1, "FlameGun/Attack_Run", false);
      const float scale = GetScaleTimeShootInAnim();
      if (trackEntry) trackEntry->timeScale = scale;
    }
    if (!audioSource.IsPlaying()) PlayLoop(flame);
  }
  if (VirtualInput::GetButtonUp(kFire)) {
    SetAnimatorBool("Shoot", false);
    if (parFlame) parFlame->Stop();
    if (objFlameBox) objFlameBox->SetActive(false);
    audioSource.Stop();
  }
}

// ---------------------------------------------------------------------------------------------
// Shared

float PlayerController::GetScaleTimeShootInAnim() {
  // More than a getter: every call also clears "Shoot", for the gun routines here and for ShootFMS
  // alike.
  SetAnimatorBool("Shoot", false);
  // Written as a negation so that NaN is caught along with 0 and negative values; all of them give
  // normal speed. Otherwise an attack speed of 3 over a starting 2 gives 1.5.
  if (!(startAttackSpeed > 0)) return 1;
  return attackSpeed / startAttackSpeed;
}

void PlayerController::StopGunEffect() {
  // Call this while indexGunUsing still names the gun being put away; after a change the old gun's
  // loop, particles or beam would keep running. Guns that fire separate shots have nothing lasting
  // to stop and fall to the default.
  switch (static_cast<GunType>(indexGunUsing)) {
    case GunType::AWP:
      if (controlLineAWP) controlLineAWP->gameObject().SetActive(false);
      break;
    case GunType::ElectroGun:
      if (controlLineElectro) controlLineElectro->StopShoot();
      audioSource.Stop();
      if (parElectric) parElectric->Stop();
      break;
    case GunType::LaserGun:
      if (parLaserGun) parLaserGun->Stop();
      SetAnimatorBool("Shoot", false);
      ClearTrack1();
      // A hum or a beam left running after the hero stops would outlive the shot.
      audioSource.Stop();
      UpdateLaserBeam(false);
      break;
    case GunType::FlameGun:
      if (parFlame) parFlame->Stop();
      if (objFlameBox) objFlameBox->SetActive(false);
      audioSource.Stop();
      break;
    default:
      break;
  }
}

}  // namespace game
