#pragma once
// A short-lived blast that hurts the hero: each activation shakes the camera and opens its
// trigger for its first 0.1 s only. `damage` is whatever its last user wrote (0 when never set).

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace game {

class BlastArea : public engine::runtime::Component {
 public:
  static constexpr float kHurtWindow = 0.1f;

  engine::physics::Collider2D* m_collider = nullptr;
  float damage = 0;
  float radius = 1.2f;  // of the trigger made when it wakes, unless the object has a collider

  template <class V>
  void Visit(V& v) {
    v("radius", radius);
  }

  void Awake() override;
  void OnEnable() override;
  void SetDmg(float dmg) { damage = dmg; }
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

 protected:
  explicit BlastArea(int shakePreset) : shakePreset_(shakePreset) {}

 private:
  engine::runtime::Routine IECloseCollider();
  int shakePreset_;
};

}  // namespace game
