/*
 * Flies a drone along short tweened paths and fires pooled bullets between them. EnterRun starts a
 * path, and its end in OnPathEnd asks for either an attack or more running. These methods,
 * UpdateIdle and ChangeNewState ask for a state through nextEnemyState; OnUpdate then applies the
 * request once, with its animator trigger, and otherwise hands the frame to StepStateMachine. The
 * tween and isMoving must stay in step, which is why interruptions go through KillPath. The attack
 * animation's event leads to Fire, so choosing Attack1 does not itself release a shot.
 */
#include "game/enemies/creeps/DroneController.h"

#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/projectiles/BulletDrone.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Random;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {

// The band of the map a drone hovers in during defense levels.
constexpr int kDefenseMinX = 11;
constexpr int kDefenseMaxX = 14;
constexpr float kDefenseMinY = -4.0f;
constexpr float kDefenseMaxY = 2.0f;
// The hero's chest above its feet: where the shots are aimed.
constexpr float kChestHeight = 1.0f;
// A path short enough to end at once (or a drone that cannot move) still takes one frame.
constexpr float kMinPathTime = 1.0f / 60.0f;

}  // namespace

void DroneController::OnAwake() {
  EnemyBase::OnAwake();
  // Drawn once for the object, while the reach is redrawn on each enable; OnPathEnd later replaces
  // this value with a shorter one.
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
}

void DroneController::OverrideEnable() {
  // Comes before the base set-up so that no leftover path can move the drone or request a state in
  // the new life.
  KillPath();
  EnemyBase::OverrideEnable();
  isMoving = false;
  distanceMove = Random::Range(5.0f, 8.0f);
  engine::runtime::Log::Info("HP:", health);
}

void DroneController::OnDisable() {
  // A drone sent back to its pool mid-path must not be carried along (or told the path ended)
  // in its next life.
  KillPath();
  EnemyBase::OnDisable();
}

int DroneController::PathId() const {
  return static_cast<int>(gameObject().id());
}

// The flag has to fall together with the tween: EnterRun returns early while isMoving is set, so a
// killed path with the flag still up would leave the drone hanging in place.
void DroneController::KillPath() {
  engine::tween::TweenManager::Instance().KillById(PathId());
  isMoving = false;
}

void DroneController::OnUpdate() {
  // Outside defense levels a missing hero or a finished death stops the whole update. In defense
  // levels the drone keeps running without a hero and is not turned towards one.
  if (!IsDefenseMode()) {
    if (!PlayerController::THIS || isDead) return;
    FaceHero();
  } else if (isDead && currentEnemyState == EnemyState::Dead) {
    // Dead and shown dying: the idle/run toggle must not wake it again.
    return;
  }
  if (nextEnemyState == currentEnemyState) {
    StepStateMachine();  // the idle/run toggle
    return;
  }
  timeChangeState = 0;
  currentEnemyState = nextEnemyState;
  // Sets one trigger and resets the other four, so a trigger left over from an earlier state
  // cannot pull the animator away from the new one.
  auto set = [this](const char* on, std::initializer_list<const char*> off) {
    if (!m_animator) return;
    m_animator->SetTrigger(on);
    for (const char* t : off) m_animator->ResetTrigger(t);
  };
  switch (currentEnemyState) {
    case EnemyState::Idle:
      set("Idle", {"Run", "Hit", "Attack", "Die"});
      break;
    case EnemyState::Run:
      set("Run", {"Idle", "Hit", "Attack", "Die"});
      break;
    case EnemyState::Hit:
      // A hit stops the drone where it is; the Run state that follows starts a fresh path from
      // there.
      KillPath();
      set("Hit", {"Idle", "Run", "Attack", "Die"});
      break;
    case EnemyState::Attack1:
      KillPath();
      set("Attack", {"Run", "Hit", "Idle", "Die"});
      break;
    case EnemyState::Dead:
      // From here on OnUpdate returns early, so the death trigger is set once. A killing hit has
      // already ended the path in TakeDmg.
      isDead = true;
      set("Die", {"Attack", "Run", "Hit", "Idle"});
      break;
    default:
      break;
  }
}

// Recognises the killing hit before the base class handles it, using health as it stands. Less
// than 1 point left counts as dead: with health 10, damage 9.5 leaves 0.5 and ends the path, while
// damage 9 leaves 1 and does not. A NaN or infinite damage never ends the path here.
void DroneController::TakeDmg(float dmg, Vec3 dir, bool isPlayerBuller) {
  if (!isDead && std::isfinite(dmg) && health - dmg < 1) {
    // Falls where it was hit: no path or routine of this life goes on.
    StopAllCoroutines();
    // Drops the handle as well, since the routine it referred to has just been stopped.
    corountineGauge = {};
    KillPath();
  }
  EnemyBase::TakeDmg(dmg, dir, isPlayerBuller);
}

bool DroneController::Reach() const {
  return DistanceToHero() < distanceMove;
}

// Compares heights only, whatever the horizontal distance; without a hero the answer is false.
bool DroneController::Level(float tolerance) const {
  Vec3 hero;
  if (!HeroPosition(hero)) return false;
  return std::fabs(transform().position().y - hero.y) < tolerance;
}

// Restarting timeElapsed makes the cooldown count from the decision to attack, not from the shot
// itself.
void DroneController::Strike() {
  timeElapsed = 0;
  nextEnemyState = EnemyState::Attack1;
}

void DroneController::EnterRun() {
  if (isDead) return;
  // Runs before the isMoving test so that the cooldown keeps counting while a path is being
  // travelled.
  timeElapsed += Time::deltaTime();
  if (isMoving || DeathPending()) return;
  StartPath();
}

void DroneController::StartPath() {
  Vec3 self = Position();
  Vec3 target;
  if (IsDefenseMode()) {
    // The integer range leaves out its upper bound, hence the + 1: x is 11, 12, 13 or 14, while y
    // can be any fraction in its band.
    target = Vec3(static_cast<float>(Random::Range(kDefenseMinX, kDefenseMaxX + 1)),
                  Random::Range(kDefenseMinY, kDefenseMaxY), 0);
  } else {
    Vec3 hero;
    // Leaving here keeps isMoving false, so EnterRun simply tries again on its next call.
    if (!HeroPosition(hero)) return;
    if ((self - hero).Length() < minRange) {
      target = self + Vec3(Random::Range(-2.0f, 2.0f), Random::Range(-3.0f, 3.0f), 0);
    } else {
      target = hero + Vec3(Random::Range(-minRange, minRange), Random::Range(-3.0f, 3.0f), 0);
    }
  }
  savePoint = ConvertPoint(target);
  isMoving = true;
  const Vec2 p0 = self.xy();
  const Vec2 end = savePoint.xy();
  // The bend lies in the rectangle spanned by start and end, so the detour is never longer than
  // its two sides. From (0, 0) to (4, 3) with the bend at (4, 0) the length is 4 + 3 = 7, which at
  // speed 3.5 takes 2 seconds.
  const Vec2 p1(Random::Range(p0.x, end.x), Random::Range(p0.y, end.y));
  const float length = Vec2::Distance(p0, p1) + Vec2::Distance(p1, end);
  float duration = speed > 0 ? length / speed : kMinPathTime;
  // The finite test is needed on its own because a NaN duration would pass the comparison.
  if (!std::isfinite(duration) || duration < kMinPathTime) duration = kMinPathTime;
  // DOPath starts from the current position: p0 is implied.
  const std::array<Vec2, 2> waypoints{p1, end};
  engine::tween::DOPath(transform(), waypoints, duration, engine::tween::PathType::Linear, 10)
      .SetEase(engine::tween::Ease::Linear)
      .SetId(PathId())
      .OnComplete([this] { OnPathEnd(); });
}

// Asking for Run while already running changes no state; with isMoving cleared, the next EnterRun
// just starts another path.
void DroneController::OnPathEnd() {
  isMoving = false;
  if (isDead || DeathPending()) return;
  if (Cooled() && Reach()) {
    timeElapsed = 0;
    // Once it has closed in it keeps up the pressure, whatever its designer bounds.
    cooldownAttack = Random::Range(0.2f, 1.0f);
    nextEnemyState = EnemyState::Attack1;
  } else {
    nextEnemyState = EnemyState::Run;
  }
}

void DroneController::UpdateIdle() {
  if (isDead) return;
  timeElapsed += Time::deltaTime();
  if (DeathPending() || !Cooled()) return;
  if (Reach()) {
    Strike();
  } else {
    nextEnemyState = EnemyState::Run;
  }
}

// The argument is the state that has ended, not the one to enter. After Idle with the cooldown
// still running no request is made, so the drone goes on waiting.
void DroneController::ChangeNewState(EnemyState enemyState) {
  if (DeathPending()) return;
  switch (enemyState) {
    case EnemyState::Idle:
      if (Reach() && Cooled() && Level(0.5f)) {
        Strike();
      } else if (Cooled()) {
        nextEnemyState = EnemyState::Run;
      }
      break;
    case EnemyState::Run:
      if (Cooled() && Reach()) {
        Strike();
      } else {
        nextEnemyState = EnemyState::Idle;
      }
      break;
    case EnemyState::Hit:
      if (Cooled() && Reach()) {
        Strike();
      } else {
        nextEnemyState = EnemyState::Run;
      }
      break;
    case EnemyState::Attack1:
      // Applying Attack1 killed the path, so Run must find the flag down to start a new one.
      isMoving = false;
      nextEnemyState = EnemyState::Run;
      break;
    default:
      break;
  }
}

void DroneController::OnAnimationEvent(std::string_view name) {
  if (name == "Fire") Fire();
}

// For a muzzle at (0, 1) and a hero at (3, 4) the chest is at (3, 5), the offset (3, 4) and its
// length 5, giving (0.6, 0.8, 0). The negated comparison also catches a NaN length, which would
// otherwise reach the division.
Vec3 DroneController::AimDirection(Vec2 from, Vec2 hero) {
  Vec2 d = hero + Vec2(0, kChestHeight) - from;
  float len = d.Length();
  if (!(len >= 0.00001f) || !std::isfinite(len)) return Vec3(0, 0, 0);
  return Vec3(d.x / len, d.y / len, 0);
}

void DroneController::Fire() {
  if (isDead) return;
  PlaySound(audioAttack);
  if (!ObjectPooling::THIS) return;
  GameObject* shot = ObjectPooling::THIS->GetPooledObject("BulletDrone");
  if (!shot) return;
  const Vec2 from = AnchorPosition("muzzle", trnShoot);
  // Placed before it is switched on, so the pooled bullet does not appear where its last flight
  // ended.
  shot->transform().SetPosition(from);
  shot->SetActive(true);
  Vec3 hero;
  Vec3 direction = HeroPosition(hero) ? AimDirection(from, hero.xy()) : Vec3(0, 0, 0);
  if (auto* bullet = shot->GetComponent<BulletDrone>()) bullet->Shoot(direction, damage);
}

}  // namespace game
