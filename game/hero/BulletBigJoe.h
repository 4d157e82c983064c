#pragma once
// Big Joe's blast: a cone of fire that stays where the muzzle put it. The first thing its
// trigger (or its child's, CollisionBulletBigJoe) touches takes the hit and ends the blast.

#include "engine/runtime/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/hero/BulletBase.h"

namespace engine::anim {
class SkeletonAnimation;
}

namespace game {

class BulletBigJoe : public BulletBase {
 public:
  engine::anim::SkeletonAnimation* skeleton = nullptr;  // optional: plays Fire1..Fire3
  engine::runtime::Vec3 m_direction;
  float angle = 0;  // degrees

  void Shoot(engine::runtime::Vec3 direction, bool isPlayerBuller) override;
  void ExtendWhenDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
  void OnDisable() override;

  // Steps 1-4 of a strike with this blast's direction; true when something was struck.
  bool Strike(engine::physics::Collider2D& other);

 private:
  engine::tween::TweenHandle bloom_;
};

}  // namespace game
