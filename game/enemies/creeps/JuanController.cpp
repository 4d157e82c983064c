/*
 * Moves a gunner to the hero's height and fires level shots from there. EnterRun steers towards a
 * regularly redrawn point near the hero, UpdateIdle waits for the cooldown, and ChangeNewState
 * picks what follows a finished state. All three pass their choice on through nextEnemyState. The
 * attack animation's event calls Fire, which sends a pooled bullet the way the gunner faces. In
 * defense levels it walks left instead, until a wall comes within reach.
 */
#include "game/enemies/creeps/JuanController.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/projectiles/BulletJuanController.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

void JuanController::OnAwake() {
  EnemyBase::OnAwake();
  // Drawn once for the object, unlike the reach, which OverrideEnable draws again for each life.
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
}

void JuanController::OnAnimationEvent(std::string_view name) {
  if (name == "Fire") Fire();
}

void JuanController::OverrideEnable() {
  EnemyBase::OverrideEnable();
  distanceMove = Random::Range(3.0f, 5.0f);
}

bool JuanController::Reach() const {
  return DistanceToHero() < distanceMove;
}

// Only height counts, since the shots fly horizontally; with no hero it reports false.
bool JuanController::Level(float tolerance) const {
  Vec3 hero;
  if (!HeroPosition(hero)) return false;
  return std::fabs(transform().position().y - hero.y) < tolerance;
}

// The timer restarts with the decision, so the cooldown also covers the time before the shot
// leaves.
void JuanController::Strike() {
  timeElapsed = 0;
  nextEnemyState = EnemyState::Attack1;
}

void JuanController::EnterRun() {
  float dt = Time::deltaTime();
  timeElapsed += dt;
  timeChangePoint += dt;
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    engine::physics::RaycastHit2D hit = engine::physics::Physics2D::Raycast(
        transform().position(), Vec2::Left(), distanceMove, layerWallDefense);
    // The wall alone is enough: this request neither asks for the cooldown nor restarts it, as
    // Strike would.
    if (hit.collider) {
      nextEnemyState = EnemyState::Attack1;
      timeChangePoint = timeDelayChangePoint;
    } else {
      transform().SetPosition(transform().position() + Vec2(-speed * dt, 0));
    }
    return;
  }
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  if (timeChangePoint >= timeDelayChangePoint) {
    timeChangePoint = 0;
    // The point is at most 0.5 above or below the hero before conversion, matching the 0.5
    // tolerance of the Level test below.
    savePoint = ConvertPoint(hero + Vec3(Random::Range(-2.0f, 2.0f), Random::Range(-0.5f, 0.5f), 0));
  }
  // Closes in until level with the hero and in range, then stops to shoot.
  if (!Level(0.5f) || DistanceToHero() >= distanceMove) {
    MoveTowards(savePoint);
  } else {
    nextEnemyState = EnemyState::Idle;
  }
  // Must stay after the movement branch: the same frame may have just asked for Idle, and a gunner
  // whose cooldown is over replaces that with the attack.
  if (Reach() && Cooled() && Level(0.5f)) Strike();
}

void JuanController::UpdateIdle() {
  timeElapsed += Time::deltaTime();
  if (DeathPending()) return;
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  if (IsDefenseMode()) {
    if (!Cooled()) {
      nextEnemyState = EnemyState::Idle;
    } else if (transform().position().x - hero.x <= distanceMove) {
      Strike();
    } else {
      nextEnemyState = EnemyState::Run;
    }
    return;
  }
  if (!Cooled()) return;
  // Level with the hero is enough: the shot flies until it meets something.
  if (Level(0.5f)) {
    Strike();
  } else {
    nextEnemyState = EnemyState::Run;
  }
}

void JuanController::ChangeNewState(EnemyState enemyState) {
  if (DeathPending()) return;
  if (IsDefenseMode()) {
    // The height tolerance here is the whole reach: with a reach of 4, a hero 3 units lower still
    // counts, where the 0.5 used outside defense levels would refuse.
    bool strike = Reach() && Cooled() && Level(distanceMove);
    switch (enemyState) {
      case EnemyState::Idle:
        if (strike) {
          Strike();
        } else if (Cooled()) {
          nextEnemyState = EnemyState::Idle;
        }
        break;
      case EnemyState::Run:
      case EnemyState::Hit:
        if (strike) {
          Strike();
        } else {
          nextEnemyState = EnemyState::Idle;
        }
        break;
      case EnemyState::Attack1:
        nextEnemyState = DistanceToHero() > distanceMove ? EnemyState::Run : EnemyState::Idle;
        break;
      default:
        break;
    }
    return;
  }
  // Worked out once from the state that has ended; every case but Attack1 uses it, as an attack
  // leads only to Run or Idle.
  bool attackTest = Reach() && Cooled() && Level(0.5f);
  switch (enemyState) {
    case EnemyState::Idle:
      if (attackTest) {
        Strike();
      } else if (Cooled()) {
        // While the cooldown is still running no request is made, so the gunner stays idle.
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
      nextEnemyState = DistanceToHero() > distanceMove ? EnemyState::Run : EnemyState::Idle;
      break;
    default:
      break;
  }
}

// The sound does not depend on the bullet: it plays even when the pool has none to give.
void JuanController::Fire() {
  PlaySound(audioAttack);
  if (!ObjectPooling::THIS) return;
  engine::runtime::GameObject* shot = ObjectPooling::THIS->GetPooledObject("BulletJuan");
  if (!shot) return;
  Vec2 from = AnchorPosition("muzzle", trnShoot);
  shot->transform().SetPosition(from);
  shot->SetActive(true);
  // A FacingX() of 1 means left here, and other values send the shot right. The hero's height is
  // not aimed at, which is why the gunner has to be level first.
  Vec3 direction = FacingX() == 1 ? Vec3(-1, 0, 0) : Vec3(1, 0, 0);
  if (auto* bullet = shot->GetComponent<BulletJuanController>()) bullet->Shoot(direction, damage);
}

}  // namespace game
