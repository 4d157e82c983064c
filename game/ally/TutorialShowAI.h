#pragma once
// A trigger of the first levels: when the hero walks in, the camera turns to the caged ally,
// who calls for help, and returns to the hero 2 s later. Fires once.

#include "engine/runtime/Component.h"

namespace engine::physics {
class Collider2D;
}
namespace engine::runtime {
class Transform;
}

namespace game {

class TutorialShowAI : public engine::runtime::Component {
 public:
  engine::runtime::Transform* trnAI = nullptr;  // the caged ally's cage; the nearest closed one if unset

  template <class V>
  void Visit(V& v) {
    v("trnAI", trnAI);
  }

  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
};

}  // namespace game
