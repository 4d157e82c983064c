#pragma once
// A two-point animated line from its object to a target transform, flickering through textures.

#include <vector>

#include "engine/render/ShapeDesc.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"

namespace engine::render {
class LineRenderer;
}

namespace game {

class LineController : public engine::runtime::Component {
 public:
  engine::render::LineRenderer* lineRenderer = nullptr;
  int animationStep = 0;
  int lengtTexture = 0;
  std::vector<engine::render::TextureRegion> textures;
  engine::runtime::Transform* trnTarget = nullptr;
  std::vector<engine::render::ShapeDesc> textureShapes;  // rasterised into `textures` at start

  template <class V>
  void Visit(V& v) {
    v("trnTarget", trnTarget);
    v("textureShapes", textureShapes);
  }

  void Start() override;

 private:
  engine::runtime::Routine IELine();
};

}  // namespace game
