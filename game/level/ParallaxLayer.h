#pragma once
// A background layer that follows the main camera by a fraction of its movement, so far layers
// drift slower than the ground. With repeatWidth set, the layer's children tile sideways and
// step along so the view is always covered.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class ParallaxLayer : public engine::runtime::Component {
 public:
  // 0: fixed to the world (like the ground); 1: fixed to the camera (like the sky).
  float followX = 0.5f;
  float followY = 1.0f;
  // Width of one tile of the layer's pattern; 0 disables tiling.
  float repeatWidth = 0;
  // Starts centred on the camera (its placement is then relative to the camera, not the map).
  bool centerOnCamera = false;

  template <class V>
  void Visit(V& v) {
    v("followX", followX);
    v("followY", followY);
    v("repeatWidth", repeatWidth);
    v("centerOnCamera", centerOnCamera);
  }

  void Start() override;
  void LateUpdate() override;

 private:
  void Anchor(engine::runtime::Vec2 camera);
  engine::runtime::Vec2 origin_;        // layer position when the camera was at cameraOrigin_
  engine::runtime::Vec2 cameraOrigin_;  // camera position at start
  bool started_ = false;
};

}  // namespace game
