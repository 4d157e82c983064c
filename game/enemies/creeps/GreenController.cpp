/*
 * Walks a thrower around and lobs pooled bullets in two throws per attack. EnterRun, UpdateIdle
 * and ChangeNewState request states through nextEnemyState, and StepStateMachine applies them.
 * Once Attack1 is applied, BeginAttack raises isAttack, which outside defense levels holds
 * OnUpdate until ChangeNewState lowers it or a death is pending. The animation events call Fire
 * and Fire2, and both end in Throw, which aims at the hero's position at that moment. After that
 * the bullet's tween runs without the thrower.
 */
#include "game/enemies/creeps/GreenController.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/projectiles/BulletGreen.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Random;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

void GreenController::OnAnimationEvent(std::string_view name) {
  if (name == "Fire") {
    Fire();
  } else if (name == "Fire2") {
    Fire2();
  }
}

void GreenController::OverrideEnable() {
  EnemyBase::OverrideEnable();
  distanceMove = Random::Range(minRange, maxRange);
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
  // An enemy switched off in mid-throw would otherwise come back with the flag up, and OnUpdate
  // would return early outside defense levels.
  isAttack = false;
}

void GreenController::OnUpdate() {
  if (!IsDefenseMode()) {
    // A pending death passes the isAttack hold, so a thrower killed during its throw can still go
    // on to die.
    if (!PlayerController::THIS || isDead || (isAttack && !DeathPending())) return;
    FaceHero();
  }
  // The throw is committed from the moment it is chosen (see JumboJoshController).
  if (StepStateMachine() && currentEnemyState == EnemyState::Attack1) BeginAttack();
}

// Looks left because that is the way enemies advance in defense levels, and hits only colliders on
// the layerWallDefense mask.
bool GreenController::WallAhead(float length) const {
  return engine::physics::Physics2D::Raycast(transform().position(), Vec2::Left(), length, layerWallDefense)
             .collider != nullptr;
}

bool GreenController::Reach() const {
  return DistanceToHero() < distanceMove;
}

bool GreenController::Level(float tolerance) const {
  Vec3 hero;
  if (!HeroPosition(hero)) return false;
  return std::fabs(transform().position().y - hero.y) < tolerance;
}

// Zeroes the timer that Cooled compares, so the next attack has to wait a full cooldown from this
// decision.
void GreenController::Strike() {
  timeElapsed = 0;
  nextEnemyState = EnemyState::Attack1;
}

void GreenController::EnterRun() {
  float dt = Time::deltaTime();
  timeElapsed += dt;
  timeChangePoint += dt;
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    // The wall must be within half the reach: with distanceMove 4 the thrower walks until it is 2
    // units away. There it stands still, and stays in Run until the cooldown allows a throw.
    if (WallAhead(distanceMove * 0.5f)) {
      timeChangePoint = timeDelayChangePoint;
      if (Cooled()) Strike();
    } else {
      transform().SetPosition(transform().position() + Vec2(-speed * dt, 0));
    }
    return;
  }
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  // A frame that picks a point does not move. The delay is redrawn each time, so changes of
  // direction do not fall into a fixed rhythm.
  if (timeChangePoint >= timeDelayChangePoint) {
    timeChangePoint = 0;
    timeDelayChangePoint = Random::Range(0.5f, 1.0f);
    Vec3 self = Position();
    // Nearer than minRange it shuffles around its own position instead of crowding the hero;
    // farther away it heads for a point near the hero.
    Vec3 point = (self - hero).Length() < minRange
                     ? self + Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-2.0f, 2.0f), 0)
                     : hero + Vec3(Random::Range(-2.0f, 2.0f), Random::Range(-1.5f, 1.5f), 0);
    savePoint = ConvertPoint(point);
  } else {
    MoveTowards(savePoint);
    // Arriving early makes the timer due, so the next running frame picks a new point instead of
    // waiting out the delay.
    if ((Position() - savePoint).Length() < 0.1f) timeChangePoint = timeDelayChangePoint;
  }
  // Height may differ by up to 1 while running, against 0.5 in the other checks, so a moving
  // thrower attacks more readily.
  if (Reach() && Cooled() && Level(1.0f)) Strike();
}

void GreenController::UpdateIdle() {
  timeElapsed += Time::deltaTime();
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    bool wall = WallAhead(distanceMove * 0.5f);
    if (Cooled()) {
      if (wall) {
        Strike();
      } else {
        nextEnemyState = EnemyState::Run;
      }
    } else {
      // While cooling it waits only if the wall is near; otherwise it uses the time to walk on.
      nextEnemyState = wall ? EnemyState::Idle : EnemyState::Run;
    }
    return;
  }
  if (!PlayerController::THIS || !Cooled()) return;
  if (Level(0.5f) && Reach()) {
    Strike();
  } else {
    nextEnemyState = EnemyState::Run;
  }
}

void GreenController::ChangeNewState(EnemyState enemyState) {
  // Any timed state reporting its end means no throw is running any more.
  isAttack = false;
  // Comes after isAttack is cleared, so the flag falls even when a death is pending, but no new
  // state may replace that death.
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    switch (enemyState) {
      case EnemyState::Idle:
      case EnemyState::Run:
      case EnemyState::Hit:
        // The cooldown alone decides here; the wall is looked for in EnterRun and UpdateIdle.
        if (Cooled()) {
          Strike();
        } else {
          nextEnemyState = EnemyState::Idle;
        }
        break;
      case EnemyState::Attack1:
        nextEnemyState = EnemyState::Idle;
        break;
      default:
        break;
    }
    return;
  }
  bool attackTest = Reach() && Cooled() && Level(0.5f);
  switch (enemyState) {
    case EnemyState::Idle:
      if (attackTest) {
        Strike();
      } else if (Cooled()) {
        nextEnemyState = EnemyState::Run;
      }
      break;
    case EnemyState::Run:
      if (attackTest) {
        Strike();
      } else {
        nextEnemyState = EnemyState::Idle;
      }
      break;
    case EnemyState::Hit:
      if (attackTest) {
        Strike();
      } else {
        nextEnemyState = EnemyState::Run;
      }
      break;
    case EnemyState::Attack1:
      // No attack test is needed after a throw, because Strike restarted the cooldown; only the
      // distance matters.
      nextEnemyState = DistanceToHero() > distanceMove ? EnemyState::Run : EnemyState::Idle;
      break;
    default:
      break;
  }
}

void GreenController::BeginAttack() {
  isAttack = true;
}

void GreenController::Fire() {
  PlaySound(audioAttack);
  PlaySound(audioAttack);
  Throw("throw1", trnShoot1, posSavePlayer1);
}

void GreenController::Fire2() {
  PlaySound(audioAttack);
  Throw("throw2", trnShoot2, posSavePlayer2);
}

// Writes the landing point into the caller's saved position. The target is fixed at this moment,
// so a hero who keeps moving can walk out from under the shot.
void GreenController::Throw(std::string_view bone, engine::runtime::Transform* from, Vec3& target) {
  Vec3 hero;
  if (!HeroPosition(hero) || !ObjectPooling::THIS) return;
  // In defense levels the shots fall short of the hero, on the wall in front of it.
  float dx = IsDefenseMode() ? Random::Range(1.5f, 2.5f) : Random::Range(-0.5f, 0.5f);
  target = hero + Vec3(dx, 0, 0);
  GameObject* bullet = ObjectPooling::THIS->GetPooledObject("GreenBullet");
  if (!bullet) return;
  Vec2 start = AnchorPosition(bone, from);
  bullet->transform().SetPosition(start);
  bullet->SetActive(true);
  if (auto* shot = bullet->GetComponent<BulletGreen>()) shot->m_dmg = damage;
  float length = Vec2::Distance(start, target.xy());
  // Duration comes from the straight distance, not the longer arc. At distance 7 and speed 7 the
  // flight takes 1 second and peaks at 3.5; a speed of zero or less gives a zero duration.
  float duration = bulletSpeed > 0 ? length / bulletSpeed : 0.0f;
  engine::tween::DOJump(bullet->transform(), target.xy(), length * 0.5f, 1, duration)
      .SetEase(engine::tween::Ease::Linear)
      .OnComplete([bullet] {
        // A shot that hit the hero on the way has already switched itself off.
        if (!bullet->activeSelf()) return;
        // Asked again on landing because the pool that existed at the throw may be gone by then.
        // The callback holds only the bullet, so it does not depend on the thrower.
        if (ObjectPooling::THIS) {
          if (GameObject* burst = ObjectPooling::THIS->GetPooledObject("EffectBulletJuan")) {
            burst->transform().SetPosition(bullet->transform().position());
            burst->SetActive(true);
          }
        }
        bullet->SetActive(false);
      });
}

}  // namespace game
