#pragma once
// The electro gun's lightning: a line through the muzzle and up to two targets, redrawn every
// frame from the gun's point list and flickering through its textures.

#include <vector>

#include "engine/render/ShapeDesc.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"

namespace engine::render {
class LineRenderer;
}

namespace game {

class ControlLineLaserBullet : public engine::runtime::Component {
 public:
  engine::render::LineRenderer* lineRenderer = nullptr;
  int animationStep = 0;
  int lengtTexture = 0;
  std::vector<engine::render::TextureRegion> textures;
  const std::vector<engine::runtime::Vec3>* m_trnShoots = nullptr;  // the gun's list, refilled each frame
  engine::runtime::CoroutineId corountine{};
  // Designer shapes of the flicker frames, rasterised into `textures` at wake.
  std::vector<engine::render::ShapeDesc> textureShapes;

  template <class V>
  void Visit(V& v) {
    v("textureShapes", textureShapes);
  }

  void Awake() override;
  void Shoot(const std::vector<engine::runtime::Vec3>& trnShoots);
  void StopShoot();
  bool IsShooting() const { return running_; }

 private:
  engine::runtime::Routine IELine();
  bool running_ = false;
};

}  // namespace game
