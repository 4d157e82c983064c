#pragma once
// The brawler: wanders around the hero, steps back when the hero is too close, and hits with
// its melee box at the attack animation's "Attack" event. In defense levels it walks left to
// the wall and pounds it.

#include "game/enemies/EnemyBase.h"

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

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("minRange", minRange);
    v("maxRange", maxRange);
    v("timeDelayChangePoint", timeDelayChangePoint);
  }

  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  // Animation event of the attack: the hit lands if the melee box touched the hero.
  void Attack() override;

 protected:
  // The wander target of the brawlers: near the creep (stepping away) or around the hero.
  engine::runtime::Vec3 PickWanderPoint(float nearSpreadX, float heroSpreadX) const;
  // The brawler decisions shared with ToiletManController; `runWhileCooling` gives ToiletMan's
  // idle rule (switch to Run at once while cooling) from JumboJosh's (wait).
  void BrawlerUpdateIdle(bool runWhileCooling);
  void BrawlerEnterRun(float wallRay, float nearSpreadX, float heroSpreadX);
  void BrawlerChangeNewState(EnemyState enemyState, bool defenseAttackEndsIdle);
  // reach, cooled and level(t) at once.
  bool CanStrike(float levelTolerance) const;
  void Strike();
};

}  // namespace game
