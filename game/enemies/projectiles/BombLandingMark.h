#pragma once
// The mark on the ground where a thrown bomb will land, shown for the whole flight: a ring of
// the blast's size whose inner disc ("Fill", a child) grows to fill it as the bomb comes down,
// so the player can read both where and when. The thrower owns its marks (children of its
// object) and keeps them in world space at the landing point.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class BombLandingMark : public engine::runtime::Component {
 public:
  // Half the width of the ground the blast covers, in world units (the bot keeps out of it).
  float radius = 1.2f;
  // How long after landing the mark stays, should nobody hide it (the bomb's thrower gone).
  float linger = 0.15f;

  template <class V>
  void Visit(V& v) {
    v("radius", radius);
    v("linger", linger);
  }

  // Activates the mark at `point` for a bomb that lands in `seconds`; returns the ticket of this
  // showing, so that a late landing of an earlier bomb does not hide it.
  int Show(engine::runtime::Vec2 point, float seconds);
  void Hide();
  // Hides the mark if it still shows the throw of `ticket`.
  void Hide(int ticket);
  void LateUpdate() override;

  engine::runtime::Vec2 landingPoint() const { return landingPoint_; }
  // Seconds until the bomb lands (0 once it is down).
  float timeLeft() const { return timeLeft_ > 0 ? timeLeft_ : 0.0f; }
  // 0 when the bomb has just left the hand, 1 when it lands.
  float progress() const;

 private:
  void Apply();

  engine::runtime::Vec2 landingPoint_;
  float flightTime_ = 0;
  float timeLeft_ = 0;
  int ticket_ = 0;
};

}  // namespace game
