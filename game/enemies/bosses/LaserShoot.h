#pragma once
// One of the toilet head's twin laser beams (a child of the boss, drawn along its local +x from
// the muzzle): LaserShot stretches the beam to the aimed length and switches it off again after
// `timeDisable` seconds. The boss places and turns the beam before each shot.

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace engine::runtime {
class Transform;
}

namespace game {

class LaserShoot : public engine::runtime::Component {
 public:
  // The beam's drawing, 4 units long at length scale 1: its local x scale is the length scale.
  engine::runtime::Transform* particle = nullptr;
  float timeDisable = 0.3f;  // seconds the beam stays visible

  template <class V>
  void Visit(V& v) {
    v("particle", particle);
    v("timeDisable", timeDisable);
  }

  // Sets the beam's length scale and starts the timer that takes it down.
  void LaserShot(float lenght);
  float lengthScale() const;

  void OnDisable() override;

 private:
  engine::runtime::Routine IEDisable();
  void SetLength(float scale);
  engine::runtime::CoroutineId timer_;
};

}  // namespace game
