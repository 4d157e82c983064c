#pragma once
// A trigger before the death box of the rocket level: when the hero walks in, a hint shows
// the box, the tutorial's analytics step is sent and the box becomes shootable. Fires once.

#include <string>

#include "engine/runtime/Component.h"
#include "game/core/GameSounds.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::physics {
class Collider2D;
}

namespace game {

class TutorialDeadBox : public engine::runtime::Component {
 public:
  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;  // the hint
  // The death box's collider, off until the hint has shown; the nearest death box if unset.
  engine::physics::Collider2D* deadBoxCollider = nullptr;
  std::string audioShowPopup = GameSounds::kTap;

  // The step of the first-run tutorial this hint is.
  static constexpr int kTutorialStep = 2;

  template <class V>
  void Visit(V& v) {
    v("skeletonAnim", skeletonAnim);
    v("deadBoxCollider", deadBoxCollider);
    v("audioShowPopup", audioShowPopup);
  }

  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
