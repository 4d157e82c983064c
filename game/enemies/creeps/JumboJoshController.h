#pragma once
// The brawler: wanders around the hero, steps back when the hero is too close, and swings at it;
// the swing lands at the attack animation's "Attack" event if the melee box touched the hero.
// While a swing runs (isAttack, from the moment it is chosen) nothing interrupts it.
// In defense levels it walks left to the wall and pounds it.

#include "game/enemies/EnemyBase.h"

namespace engine::runtime {
class GameObject;
}

namespace game {

class JumboJoshController : public EnemyBase {
 public:
  float minRange = 1.0f;
  float maxRange = 1.6f;
  bool isAttack = false;
  float distanceMove = 0;
  float timeChangePoint = 0;
  float timeDelayChangePoint = 0.3f;
  engine::runtime::Vec3 savePoint;
  // The melee box (a child with BoxAttackEnemy), active only while a swing runs.
  engine::runtime::GameObject* boxAttack = nullptr;

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("minRange", minRange);
    v("maxRange", maxRange);
    v("timeDelayChangePoint", timeDelayChangePoint);
    v("boxAttack", boxAttack);
  }

  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  // Animation event of the attack: the hit lands if the melee box touched the hero.
  void Attack() override;
  // The swing starts (when the driver applies Attack1): it can no longer be interrupted.
  void BeginAttack();

 protected:
  // What tells ToiletMan from JumboJosh.
  float wallRay_ = 0.2f;     // length of the defense-mode ray to the wall
  float nearSpread_ = 1.0f;  // how far it steps away from a hero that is too close
  float heroSpread_ = 1.0f;  // x spread of the wander target around the hero
  bool runWhileCooling_ = false;
  bool defenseAttackEndsIdle_ = false;

  // Called when the driver applies a new state.
  virtual void OnStateApplied(EnemyState /*state*/) {}
  engine::runtime::Vec3 PickWanderPoint() const;
  bool Reach() const;
  bool Cooled() const { return cooldownAttack <= timeElapsed; }
  bool Level(float tolerance) const;
  void Strike();
  void EndSwing();
};

}  // namespace game
