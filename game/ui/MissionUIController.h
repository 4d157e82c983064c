#pragma once
// Sounds for the mission banner: its "Start" event plays the start sound, every other event the
// end sound.

#include <string>

#include "engine/runtime/Component.h"

namespace engine::runtime {
class GameObject;
}

namespace game {

class MissionUIController : public engine::runtime::Component {
 public:
  engine::runtime::GameObject* skeletonGraphics = nullptr;
  std::string audioStart;
  std::string audioEnd;

  void Start() override;
  // An animation event of the banner.
  void OnAnimationEvent(const std::string& eventName);

  template <class V>
  void Visit(V& v) {
    v("audioStart", audioStart);
    v("audioEnd", audioEnd);
  }
};

}  // namespace game
