/*
 * Decides when to wander, idle or throw, and turns a throw into bombs that fly on tweens.
 * Decisions only write nextEnemyState; OnUpdate makes the change, sets the Animator triggers and,
 * for Attack1, raises isAttack. The clip events then launch the bombs, the first one also fixing
 * the aim of both, and ChangeNewState lowers isAttack when a timed state ends. timeElapsed is the
 * cooldown clock shared by running and idling. In defense levels a wall found to the left takes
 * the place of the distance to the hero while it runs or idles.
 */
#include "game/enemies/creeps/BombController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "game/enemies/projectiles/BombLandingMark.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Random;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {

// The longest flight a throw may take, should bulletSpeed be near zero.
constexpr float kMaxFlight = 3.0f;

}  // namespace

void BombController::OnAwake() {
  EnemyBase::OnAwake();
  if (m_animator) {
    for (const char* name : {"Bomb_FX1", "Bomb_FX2", "Explosion_1", "Explosion_2"})
      m_animator->RegisterEvent(name, [this, name] { OnAnimationEvent(name); });
  }
  for (int i = 0; i < 2; ++i) {
    engine::runtime::Transform* t = transform().Find(i == 0 ? "Mark1" : "Mark2");
    // A missing child leaves a null mark, and the bomb is then thrown without one.
    marks_[i] = t ? t->gameObject().GetComponent<BombLandingMark>() : nullptr;
  }
}

void BombController::OnAnimationEvent(std::string_view name) {
  if (name == "Bomb_FX1") {
    Bomb_FX1();
  } else if (name == "Bomb_FX2") {
    Bomb_FX2();
  } else if (name == "Explosion_1") {
    Explosion_1();
  } else if (name == "Explosion_2") {
    Explosion_2();
  }
}

void BombController::OverrideEnable() {
  EnemyBase::OverrideEnable();
  // Rolled anew on each activation. It is the throwing reach, and half of it is the length of the
  // wall ray in defense levels.
  distanceMove = Random::Range(minRange, maxRange);
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
  isAttack = false;
  // Marks of a former life stay down until this one throws.
  for (BombLandingMark* mark : marks_)
    if (mark) mark->Hide();
}

void BombController::OnUpdate() {
  if (!IsDefenseMode()) {
    // Outside defense levels a running throw stops everything below: facing, stepping and state
    // changes. Only DeathPending() gets past it, until ChangeNewState clears isAttack.
    if (!PlayerController::THIS || isDead || (isAttack && !DeathPending())) return;
    FaceHero();
  } else if (isDead && currentEnemyState == EnemyState::Dead) {
    return;  // dying: the idle/run toggle must not wake it again
  }
  // A frame either steps the current state or switches to the next one, not both.
  if (nextEnemyState == currentEnemyState) {
    StepStateMachine();
    return;
  }
  timeChangeState = 0;
  currentEnemyState = nextEnemyState;
  ApplyTriggers(currentEnemyState);
  // The throw is committed from the moment it is chosen (see JumboJoshController).
  if (currentEnemyState == EnemyState::Attack1) BeginAttack();
}

void BombController::ApplyTriggers(EnemyState state) {
  if (!m_animator) return;
  // Clearing the other triggers keeps an older request that was not yet consumed from firing after
  // the new one.
  auto set = [this](const char* on, std::initializer_list<const char*> off) {
    m_animator->SetTrigger(on);
    for (const char* t : off) m_animator->ResetTrigger(t);
  };
  switch (state) {
    case EnemyState::Idle:
      set("Idle2", {"Run", "Hit", "Attack"});
      break;
    case EnemyState::Run:
      set("Run", {"Idle1", "Idle2", "Hit", "Attack"});
      break;
    case EnemyState::Hit:
      set("Hit", {"Idle1", "Idle2", "Run", "Attack"});
      break;
    case EnemyState::Attack1:
      set("Attack", {"Run", "Hit", "Idle1", "Idle2"});
      break;
    case EnemyState::Dead:
      set("Die", {"Attack", "Run", "Hit", "Idle1", "Idle2"});
      break;
    default:
      break;
  }
}

bool BombController::WallAhead(float length) const {
  return engine::physics::Physics2D::Raycast(transform().position(), Vec2::Left(), length, layerWallDefense)
             .collider != nullptr;
}

bool BombController::Reach() const {
  return DistanceToHero() < distanceMove;
}

bool BombController::Level(float tolerance) const {
  Vec3 hero;
  // Without a hero nothing counts as level, so no throw starts from this test.
  if (!HeroPosition(hero)) return false;
  return std::fabs(transform().position().y - hero.y) < tolerance;
}

void BombController::Strike() {
  // The cooldown restarts when the attack is chosen, not when it ends. isAttack is still false
  // here; it is raised once OnUpdate applies Attack1.
  timeElapsed = 0;
  nextEnemyState = EnemyState::Attack1;
}

void BombController::BeginAttack() {
  isAttack = true;
}

void BombController::EnterRun() {
  float dt = Time::deltaTime();
  timeElapsed += dt;
  timeChangePoint += dt;
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    // With distanceMove 4 it stops 2 units before the wall and stays there in Run until the
    // cooldown lets it strike.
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
  if (timeChangePoint >= timeDelayChangePoint) {
    timeChangePoint = 0;
    timeDelayChangePoint = Random::Range(0.5f, 1.0f);
    Vec3 self = Position();
    // Closer than minRange it picks a point around itself, otherwise one around the hero. With
    // minRange 3, a hero 2 units away gives a step of up to 2 sideways and 3 up or down from where
    // it stands.
    Vec3 point = (self - hero).Length() < minRange
                     ? self + Vec3(Random::Range(-2.0f, 2.0f), Random::Range(-3.0f, 3.0f), 0)
                     : hero + Vec3(Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0);
    savePoint = ConvertPoint(point);
  } else {
    MoveTowards(savePoint);
    // Arriving early makes the timer due, so the next frame picks a new point instead of waiting
    // out the delay.
    if ((Position() - savePoint).Length() < 0.1f) timeChangePoint = timeDelayChangePoint;
  }
  if (Reach() && Cooled() && Level(1.0f)) Strike();
}

void BombController::UpdateIdle() {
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
      nextEnemyState = wall ? EnemyState::Idle : EnemyState::Run;
    }
    return;
  }
  if (!PlayerController::THIS || !Cooled()) return;
  // Starting from idle needs a closer match in height (0.5) than starting on the run (1.0); if
  // that fails, running brings it nearer.
  if (Level(0.5f) && Reach()) {
    Strike();
  } else {
    nextEnemyState = EnemyState::Run;
  }
}

void BombController::ChangeNewState(EnemyState enemyState) {
  // Any timed state reporting its end means no throw is running any more.
  isAttack = false;
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    switch (enemyState) {
      case EnemyState::Idle:
      case EnemyState::Run:
      case EnemyState::Hit:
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
      // With distanceMove 4, a hero 5 units away is chased, while one 3 units away is met by
      // idling until the cooldown ends.
      nextEnemyState = DistanceToHero() > distanceMove ? EnemyState::Run : EnemyState::Idle;
      break;
    default:
      break;
  }
}

void BombController::Bomb_FX1() {
  Vec3 hero;
  // Both landing points are fixed at the first throw, so the second bomb does not follow a hero
  // who moves in between. With no hero the previous points are kept. In defense, a hero at x -6
  // gives points between -4.5 and -3.5.
  if (HeroPosition(hero)) {
    // In defense levels the bombs fall short of the hero, on the wall in front of it.
    const bool defense = IsDefenseMode();
    posSavePlayer1 = hero + Vec3(defense ? Random::Range(1.5f, 2.5f) : Random::Range(-0.5f, 0.5f), 0, 0);
    posSavePlayer2 = hero + Vec3(defense ? Random::Range(1.5f, 2.5f) : Random::Range(-1.0f, 1.0f), 0, 0);
  }
  PlaySound(audioAttack);
  Throw(0, "throw1", trnShootBomb1, posSavePlayer1);
}

void BombController::Bomb_FX2() {
  PlaySound(audioAttack);
  Throw(1, "throw2", trnShootBomb2, posSavePlayer2);
}

void BombController::Explosion_1() {
  Blast("blast1", trnExplosionB1);
}

void BombController::Explosion_2() {
  Blast("blast2", trnExplosionB2);
}

float BombController::FlightTime(Vec2 from, Vec2 to) const {
  float length = Vec2::Distance(from, to);
  // At speed 6 a distance of 9 takes 1.5 seconds; 24 would take 4 and is cut to kMaxFlight. A zero
  // or negative speed gives kMaxFlight too.
  float t = bulletSpeed > 0 ? length / bulletSpeed : kMaxFlight;
  return std::isfinite(t) ? std::min(t, kMaxFlight) : kMaxFlight;
}

void BombController::Throw(int index, std::string_view bone, engine::runtime::Transform* from, Vec3 target) {
  if (!ObjectPooling::THIS) return;
  GameObject* bomb = ObjectPooling::THIS->GetPooledObject("BulletBomb");
  if (!bomb) return;
  // A bomb the pool hands back while its last flight still runs lands at once, where that flight
  // was going, before it is thrown again.
  engine::tween::TweenManager::Instance().Kill(&bomb->transform(), true);
  const Vec2 start = AnchorPosition(bone, from);
  bomb->transform().SetPosition(start);
  // Must come after the Kill above: finishing the old flight runs its OnComplete, which switches
  // this same bomb off.
  bomb->SetActive(true);
  const float length = Vec2::Distance(start, target.xy());
  const float duration = FlightTime(start, target.xy());
  BombLandingMark* mark = marks_[index];
  // The mark gets the same duration as the tween, so both end together. The ticket is handed back
  // at landing to tell which Show the Hide belongs to.
  int ticket = mark ? mark->Show(target.xy(), duration) : 0;
  // Copied so the landing uses the damage at the time of the throw and the callback need not
  // capture this.
  const float dmg = damage;
  // The jump power is half the distance: a throw of 6 units gets 3 and, at bulletSpeed 6, lasts 1
  // second.
  engine::tween::DOJump(bomb->transform(), target.xy(), length * 0.5f, 1, duration)
      .SetEase(engine::tween::Ease::Linear)
      .OnComplete([bomb, mark, ticket, dmg] {
        // Bursts where it lands, whether or not it touched anything on the way.
        if (ObjectPooling::THIS) {
          if (GameObject* burst = ObjectPooling::THIS->GetPooledObject("EffectBulletBomb")) {
            burst->transform().SetPosition(bomb->transform().position());
            burst->SetActive(true);
            if (auto* area = burst->GetComponent<BlastArea>()) area->damage = dmg;
          }
        }
        bomb->SetActive(false);
        if (mark) mark->Hide(ticket);
      });
}

// Bursts at once at the thrower's own anchor, with no flight and no mark. The pooled burst may
// have served another thrower, so its damage is set on each use.
void BombController::Blast(std::string_view bone, engine::runtime::Transform* at) {
  if (!ObjectPooling::THIS) return;
  GameObject* burst = ObjectPooling::THIS->GetPooledObject("EffectBulletBomb");
  if (!burst) return;
  burst->transform().SetPosition(AnchorPosition(bone, at));
  burst->SetActive(true);
  if (auto* area = burst->GetComponent<BlastArea>()) area->damage = damage;
}

}  // namespace game
