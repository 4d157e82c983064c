/*
 * Places a background layer each frame from the camera's total movement since an anchor moment.
 * Anchor stores the two starting positions, and LateUpdate derives the layer's place from them
 * afresh, so no error builds up over frames. Without a main camera in Start, the first LateUpdate
 * that finds one does the anchoring.
 */
#include "game/level/ParallaxLayer.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace game {

void ParallaxLayer::Start() {
  if (engine::render::Camera* cam = engine::render::Camera::main()) Anchor(cam->transform().position());
}

void ParallaxLayer::Anchor(engine::runtime::Vec2 camera) {
  cameraOrigin_ = camera;
  origin_ = centerOnCamera ? camera + transform().localPosition() : transform().position();
  started_ = true;
}

void ParallaxLayer::LateUpdate() {
  engine::render::Camera* cam = engine::render::Camera::main();
  if (!cam) return;
  engine::runtime::Vec2 c = cam->transform().position();
  if (!started_) Anchor(c);
  engine::runtime::Vec2 moved = c - cameraOrigin_;
  engine::runtime::Vec2 p{origin_.x + moved.x * followX, origin_.y + moved.y * followY};
  if (repeatWidth > 0 && std::isfinite(repeatWidth)) {
    // Step by whole tiles so the tiles around the layer's origin stay under the camera.
    float steps = std::round((c.x - p.x) / repeatWidth);
    // With the camera at 25, the layer at 12.5 and tiles 10 wide, 1.25 rounds to 1 step and the
    // layer lands at 22.5.
    p.x += steps * repeatWidth;
  }
  transform().SetPosition(p);
}

}  // namespace game
