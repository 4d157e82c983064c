#pragma once
// The bomb thrower: wanders like the lobber and throws two bombs at the hero's feet (events
// "Bomb_FX1" and "Bomb_FX2" of its attack); each bursts where it lands when its arc ends. A mark
// on the ground shows each landing point while the bomb is in the air. "Explosion_1" and
// "Explosion_2" set off blasts at its own two blast points (its close-range attack). While a
// throw runs (isAttack, from the moment it is chosen) nothing interrupts it.

#include "game/enemies/EnemyBase.h"

namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace game {

class BombLandingMark;

class BombController : public EnemyBase {
 public:
  // The throwing and blast points; with a rig its bones "throw1", "throw2", "blast1" and
  // "blast2" are used instead.
  engine::runtime::Transform* trnShootBomb1 = nullptr;
  engine::runtime::Transform* trnShootBomb2 = nullptr;
  engine::runtime::Transform* trnExplosionB1 = nullptr;
  engine::runtime::Transform* trnExplosionB2 = nullptr;
  float minRange = 3;
  float maxRange = 5;
  float distanceMove = 0;
  bool isAttack = false;
  engine::runtime::Vec3 posSavePlayer1;
  engine::runtime::Vec3 posSavePlayer2;
  float bulletSpeed = 6;
  engine::runtime::Vec3 savePoint;
  float timeChangePoint = 0;
  float timeDelayChangePoint = 0.3f;

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("trnShootBomb1", trnShootBomb1);
    v("trnShootBomb2", trnShootBomb2);
    v("trnExplosionB1", trnExplosionB1);
    v("trnExplosionB2", trnExplosionB2);
    v("minRange", minRange);
    v("maxRange", maxRange);
    v("bulletSpeed", bulletSpeed);
    v("timeDelayChangePoint", timeDelayChangePoint);
  }

  void OnAwake() override;
  void OnAnimationEvent(std::string_view name) override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  // Animation events of the attack: the two throws and the two close blasts.
  void Bomb_FX1();
  void Bomb_FX2();
  void Explosion_1();
  void Explosion_2();
  // The throw starts (when the driver applies Attack1): it can no longer be interrupted.
  void BeginAttack();
  // Seconds a bomb thrown from `from` takes to land at `to`.
  float FlightTime(engine::runtime::Vec2 from, engine::runtime::Vec2 to) const;
  // The marks of the two throws (children "Mark1" and "Mark2"), when the prefab has them.
  BombLandingMark* landingMark(int index) const { return index == 0 || index == 1 ? marks_[index] : nullptr; }

 private:
  void Throw(int index, std::string_view bone, engine::runtime::Transform* from,
             engine::runtime::Vec3 target);
  void Blast(std::string_view bone, engine::runtime::Transform* at);
  void ApplyTriggers(EnemyState state);
  bool WallAhead(float length) const;
  bool Reach() const;
  bool Cooled() const { return cooldownAttack <= timeElapsed; }
  bool Level(float tolerance) const;
  void Strike();

  BombLandingMark* marks_[2] = {nullptr, nullptr};
};

}  // namespace game
