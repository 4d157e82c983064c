#pragma once
// The rocket's blast (pool EffectRocket). Each activation shakes the camera hard, buzzes the
// phone and opens its round trigger for 0.1 s: every enemy entering in that window takes the
// rocket gun's base damage, breakable obstacles too, unbreakable ones only their hit reaction.
// The object's timed disable (DisableWithTime) returns it to its pool.

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/hero/BulletBase.h"

namespace engine::physics {
class Collider2D;
}

namespace game {

class RocketExplosion : public BulletBase {
 public:
  static constexpr float kDamageWindow = 0.1f;

  engine::runtime::Vec3 m_direction;
  engine::physics::Collider2D* m_collider = nullptr;
  // The blast's reach is the trigger BulletBase makes (colliderRadius), or the object's own.

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 private:
  engine::runtime::Routine IEDamageWindow();
};

}  // namespace game
