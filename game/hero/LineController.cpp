/*
 * Keeps a line stretched between its own object and a target, updated every frame. Start fills the
 * textures before launching the coroutine that indexes them, and that loop has no exit of its own.
 */
#include "game/hero/LineController.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::runtime::Routine;

void LineController::Start() {
  lineRenderer = GetComponent<engine::render::LineRenderer>();
  textures.clear();
  auto& library = engine::render::RenderSystem::Instance().shapes();
  for (const auto& shape : textureShapes) {
    engine::render::ShapeSprite s = library.Get(shape);
    if (s.valid()) textures.push_back(s.region);
  }
  lengtTexture = static_cast<int>(textures.size());
  StartCoroutine(IELine());
}

Routine LineController::IELine() {
  bool first = true;
  for (;;) {
    if (lineRenderer) {
      // Grows a line that is too short but leaves a longer one alone.
      if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
      lineRenderer->SetPosition(0, transform().position());
      // Without a target, the second point stays where it was last set.
      if (trnTarget) lineRenderer->SetPosition(1, trnTarget->position());
      if (!first && lengtTexture > 0) {
        if (++animationStep >= lengtTexture) animationStep = 0;
        lineRenderer->texture = textures[static_cast<std::size_t>(animationStep)];
      }
    }
    first = false;
    co_await engine::runtime::NextFrame{};
  }
}

}  // namespace game
