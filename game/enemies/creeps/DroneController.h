#pragma once
// The drone: a flier that travels short bent paths around the hero (around itself when the hero
// is too close) and fires aimed shots at the attack animation's "Fire" event. In defense levels
// it hovers in the band x 11..14 of the map and shoots from there.
//
// A path is one tween of the drone's transform (id: the drone object's instance id); a hit, an
// attack or death kills it where the drone is, and the next running frame starts a new one.

#include "game/enemies/EnemyBase.h"

namespace engine::runtime {
class Transform;
}

namespace game {

class DroneController : public EnemyBase {
 public:
  engine::runtime::Transform* trnShoot = nullptr;  // the muzzle; with a rig its bone "muzzle"
  float distanceMove = 0;                          // firing reach, drawn on each enable
  float minRange = 8;                              // nearer than this it wanders around itself
  engine::runtime::Vec3 savePoint;                 // the current path's end
  bool isMoving = false;                           // a path is being travelled

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("trnShoot", trnShoot);
    v("minRange", minRange);
  }

  void OnAwake() override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void TakeDmg(float dmg, engine::runtime::Vec3 dir, bool isPlayerBuller) override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  void OnAnimationEvent(std::string_view name) override;
  void OnDisable() override;
  // Animation event of the attack: one aimed shot at the hero's chest.
  void Fire();

  // The id of the path tween.
  int PathId() const;
  // Ends the path where the drone is.
  void KillPath();
  // The aim of a shot from `from`: the unit vector to the hero's chest (zero when too short).
  static engine::runtime::Vec3 AimDirection(engine::runtime::Vec2 from, engine::runtime::Vec2 hero);

 private:
  void StartPath();
  void OnPathEnd();
  bool Reach() const;
  bool Cooled() const { return cooldownAttack <= timeElapsed; }
  bool Level(float tolerance) const;
  void Strike();
};

}  // namespace game
