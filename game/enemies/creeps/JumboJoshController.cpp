/*
 * Walks a melee enemy up to the hero and swings at it. OnUpdate lets StepStateMachine apply the
 * state requested by EnterRun, UpdateIdle or ChangeNewState; for Attack1 it then calls
 * BeginAttack, which raises isAttack and switches boxAttack on. Outside defense levels that flag
 * holds further updates until ChangeNewState ends the swing. Damage is a separate step: Attack
 * hurts the hero only if isHitAttack is set at that moment. Members such as wallRay_, nearSpread_
 * and runWhileCooling_ tune this shared behaviour.
 */
#include "game/enemies/creeps/JumboJoshController.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

void JumboJoshController::OverrideEnable() {
  EnemyBase::OverrideEnable();
  distanceMove = Random::Range(minRange, maxRange);
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
  // Flag and box are both reset because an enemy switched off in mid-swing would otherwise return
  // with its attack box live and its updates held.
  isAttack = false;
  if (boxAttack) boxAttack->SetActive(false);
}

void JumboJoshController::OnUpdate() {
  bool defense = IsDefenseMode();
  if (!defense) {
    // A swing in progress holds every request, except the death of a killing hit.
    if (!PlayerController::THIS || isDead || (isAttack && !DeathPending())) return;
    FaceHero();
  }
  // The steps below belong to a change of state, so frames in which none was applied stop here.
  if (!StepStateMachine()) return;
  // The swing is committed from the moment it is chosen, before the Animator has even entered
  // its state, so a hit in between cannot cut it short.
  if (currentEnemyState == EnemyState::Attack1) BeginAttack();
  // Called after BeginAttack, so for Attack1 it finds isAttack already raised and the box on.
  OnStateApplied(currentEnemyState);
}

void JumboJoshController::EnterRun() {
  float dt = Time::deltaTime();
  timeElapsed += dt;
  timeChangePoint += dt;
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    engine::physics::RaycastHit2D hit =
        engine::physics::Physics2D::Raycast(transform().position(), Vec2::Left(), wallRay_, layerWallDefense);
    // Meeting the wall starts the swing at once, without asking for or restarting the cooldown.
    if (hit.collider) {
      nextEnemyState = EnemyState::Attack1;
      timeChangePoint = timeDelayChangePoint;
    } else {
      transform().SetPosition(transform().position() + Vec2(-speed * dt, 0));
    }
    return;
  }
  if (!PlayerController::THIS) return;
  if (timeChangePoint >= timeDelayChangePoint) {
    timeChangePoint = 0;
    timeDelayChangePoint = Random::Range(0.5f, 1.0f);
    savePoint = ConvertPoint(PickWanderPoint());
  } else {
    MoveTowards(savePoint);
    // Within 0.1 of the point the timer is made due, so the next running frame picks another
    // instead of standing still.
    if ((Position() - savePoint).Length() < 0.1f) timeChangePoint = timeDelayChangePoint;
  }
  // Tolerates a height difference of just under 1 while running, against 0.5 when idle.
  if (Reach() && Cooled() && Level(1.0f)) Strike();
}

void JumboJoshController::UpdateIdle() {
  timeElapsed += Time::deltaTime();
  if (DeathPending()) return;
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  if (IsDefenseMode()) {
    if (!Cooled()) {
      nextEnemyState = EnemyState::Idle;
    } else if (transform().position().x - hero.x <= 1.5f) {
      Strike();
    } else {
      nextEnemyState = EnemyState::Run;
    }
    return;
  }
  if (Cooled()) {
    if (Level(0.5f) && Reach()) {
      Strike();
    } else {
      nextEnemyState = EnemyState::Run;
    }
  } else if (runWhileCooling_) {
    // With runWhileCooling_ set it keeps moving between swings; without it, it stays idle until
    // the cooldown is over.
    nextEnemyState = EnemyState::Run;
  }
}

void JumboJoshController::ChangeNewState(EnemyState enemyState) {
  // Any timed state reporting its end means no swing is running any more.
  EndSwing();
  if (DeathPending()) return;
  // Needs reach, cooldown and height together; both Reach and Level measure against the hero, so
  // this is also the test in defense levels.
  bool attackTest = Reach() && Cooled() && Level(0.5f);
  bool defense = IsDefenseMode();
  switch (enemyState) {
    case EnemyState::Idle:
      if (attackTest) {
        Strike();
      } else if (Cooled()) {
        nextEnemyState = defense ? EnemyState::Idle : EnemyState::Run;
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
        nextEnemyState = defense ? EnemyState::Idle : EnemyState::Run;
      }
      break;
    case EnemyState::Attack1:
      // With defenseAttackEndsIdle_ set, a defense swing ends in Idle whatever the distance;
      // otherwise the distance to the hero decides between chasing and waiting.
      if (defense && defenseAttackEndsIdle_) {
        nextEnemyState = EnemyState::Idle;
      } else {
        nextEnemyState = DistanceToHero() > distanceMove ? EnemyState::Run : EnemyState::Idle;
      }
      break;
    default:
      break;
  }
}

void JumboJoshController::Attack() {
  PlaySound(audioAttack);
  // The flag is used up before the damage is dealt, so one raised flag hurts the hero at most
  // once, even if the event comes again.
  if (isHitAttack) {
    isHitAttack = false;
    if (PlayerController::THIS) PlayerController::THIS->TakeDmg(damage);
  }
}

void JumboJoshController::BeginAttack() {
  isAttack = true;
  if (boxAttack) boxAttack->SetActive(true);
}

// Without a hero the answer is its own position, which keeps it where it is. Otherwise it backs
// off when nearer than minRange and approaches when farther.
Vec3 JumboJoshController::PickWanderPoint() const {
  Vec3 hero;
  if (!HeroPosition(hero)) return Position();
  Vec3 self = Position();
  if ((self - hero).Length() < minRange) {
    // Too close: step away from the hero, to the right when on its right.
    float dx = self.x > hero.x ? Random::Range(0.0f, nearSpread_) : Random::Range(-nearSpread_, 0.0f);
    // At x 6 with the hero at 5 and nearSpread_ 2, dx is between 0 and 2, so the new x lies from 6
    // to 8 and never closer to the hero.
    return self + Vec3(dx, Random::Range(-1.0f, 1.0f), 0);
  }
  return hero + Vec3(Random::Range(-heroSpread_, heroSpread_), Random::Range(-1.5f, 1.5f), 0);
}

bool JumboJoshController::Reach() const {
  return DistanceToHero() < distanceMove;
}

bool JumboJoshController::Level(float tolerance) const {
  Vec3 hero;
  if (!HeroPosition(hero)) return false;
  return std::fabs(transform().position().y - hero.y) < tolerance;
}

// Only requests the swing and restarts the cooldown; the box comes on later, when OnUpdate applies
// the state.
void JumboJoshController::Strike() {
  timeElapsed = 0;
  nextEnemyState = EnemyState::Attack1;
}

// Undoes both halves of BeginAttack together. It does no harm when no swing is running, so
// ChangeNewState can call it for any finished state.
void JumboJoshController::EndSwing() {
  isAttack = false;
  if (boxAttack) boxAttack->SetActive(false);
}

}  // namespace game
