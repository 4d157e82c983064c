#pragma once
// The red mark on the ground where a falling rocket will land (pool "RocketWarning"): it pulses
// while the rocket comes down and switches itself off after `time`, back into its pool. The
// autoplay bot reads `radius` to step out of it.

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace game {

class RocketWarning : public engine::runtime::Component {
 public:
  float time = 1.0f;
  float radius = 1.3f;  // the blast's reach around the mark

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("radius", radius);
  }

  // The next activation only: the blow lands `seconds` after the mark appears (the fill grows
  // over that time and the mark stays on as long after it as the designer's).
  void SetLead(float seconds) { lead_ = seconds; }

  void OnEnable() override;
  void Update() override;
  // Seconds since the mark appeared (the rocket lands at about `time`).
  float age() const { return age_; }

 private:
  engine::runtime::Routine IEDisable(float seconds);
  float age_ = 0;
  float lead_ = 0;
  float designFill_ = -1;  // the fill's designer time, kept across leads
};

}  // namespace game
