#pragma once
// The lobber: throws two arcing shots at the hero (events "Fire" and "Fire2" of its attack);
// a shot that reaches the ground bursts there. While a throw runs (isAttack, from the moment it
// is chosen) nothing interrupts it.

#include "game/enemies/EnemyBase.h"

namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace game {

class GreenController : public EnemyBase {
 public:
  // The throwing points; with a rig its bones "throw1" and "throw2" are used instead.
  engine::runtime::Transform* trnShoot1 = nullptr;
  engine::runtime::Transform* trnShoot2 = nullptr;
  float minRange = 3;
  float maxRange = 5;
  float distanceMove = 0;
  bool isAttack = false;
  engine::runtime::Vec3 posSavePlayer1;
  engine::runtime::Vec3 posSavePlayer2;
  float bulletSpeed = 7;
  engine::runtime::Vec3 savePoint;
  float timeChangePoint = 0;
  float timeDelayChangePoint = 0.5f;

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("trnShoot1", trnShoot1);
    v("trnShoot2", trnShoot2);
    v("minRange", minRange);
    v("maxRange", maxRange);
    v("bulletSpeed", bulletSpeed);
    v("timeDelayChangePoint", timeDelayChangePoint);
  }

  void OnAnimationEvent(std::string_view name) override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  // Animation events of the attack: the first and the second throw.
  void Fire();
  void Fire2();
  // The throw starts (when the driver applies Attack1): it can no longer be interrupted.
  void BeginAttack();

 private:
  // From the rig's bone (or the transform, without a rig) to the hero's feet.
  void Throw(std::string_view bone, engine::runtime::Transform* from, engine::runtime::Vec3& target);
  bool WallAhead(float length) const;
  bool Reach() const;
  bool Cooled() const { return cooldownAttack <= timeElapsed; }
  bool Level(float tolerance) const;
  void Strike();
};

}  // namespace game
