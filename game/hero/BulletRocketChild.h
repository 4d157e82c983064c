#pragma once
// The rocket's smoke trail. When the rocket bursts the trail is let go into the world, so its
// smoke hangs where the rocket flew instead of vanishing with it, and is taken back under the
// rocket once the smoke has faded.

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace engine::runtime {
class Transform;
}

namespace game {

class BulletRocketChild : public engine::runtime::Component {
 public:
  engine::runtime::Transform* parent = nullptr;
  engine::runtime::WaitForSeconds waitTime{1.5f};

  void Awake() override;
  // Detaches the trail, waits waitTime, then re-attaches it at the rocket's origin.
  void WhenParentExplosion();
  // Takes the trail back under its rocket at once (the rocket is fired again).
  void Reattach();

  // The trail hangs in the world, detached from its rocket.
  bool isDetached() const { return detached_; }

 private:
  engine::runtime::Routine IEWaitParent();
  bool detached_ = false;
};

}  // namespace game
