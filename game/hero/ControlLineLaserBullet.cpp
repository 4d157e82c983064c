/*
 * Draws a beam by copying a borrowed point list into a LineRenderer once per frame. Waking turns
 * the designer shapes into texture regions; Shoot stores the list's address and starts one
 * coroutine, which StopShoot cancels. The caller's vector must outlive the shooting, since only
 * its address is kept.
 */
#include "game/hero/ControlLineLaserBullet.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/runtime/GameObject.h"

namespace game {

using engine::runtime::Routine;

void ControlLineLaserBullet::Awake() {
  lineRenderer = GetComponent<engine::render::LineRenderer>();
  textures.clear();
  auto& library = engine::render::RenderSystem::Instance().shapes();
  for (const auto& shape : textureShapes) {
    engine::render::ShapeSprite s = library.Get(shape);
    if (s.valid()) textures.push_back(s.region);
  }
  lengtTexture = static_cast<int>(textures.size());
}

void ControlLineLaserBullet::Shoot(const std::vector<engine::runtime::Vec3>& trnShoots) {
  // Taken before the running check, so a call during a burst swaps the list without starting a
  // second loop.
  m_trnShoots = &trnShoots;
  if (running_) return;
  if (lineRenderer) lineRenderer->SetEnabled(true);
  running_ = true;
  corountine = StartCoroutine(IELine());
}

void ControlLineLaserBullet::StopShoot() {
  if (lineRenderer) lineRenderer->SetEnabled(false);
  if (running_) StopCoroutine(corountine);
  running_ = false;
  corountine = {};
}

Routine ControlLineLaserBullet::IELine() {
  bool first = true;
  for (;;) {
    if (lineRenderer && m_trnShoots) {
      // The first pass keeps the renderer's current texture; from step 0 with three textures,
      // later passes show 1, 2, 0, 1.
      if (!first && lengtTexture > 0) {
        if (++animationStep >= lengtTexture) animationStep = 0;
        lineRenderer->texture = textures[static_cast<std::size_t>(animationStep)];
      }
      const auto& points = *m_trnShoots;
      const int count = static_cast<int>(points.size());
      if (lineRenderer->positionCount() != count) lineRenderer->SetPositionCount(count);
      for (int i = 0; i < count && i < 3; ++i)
        lineRenderer->SetPosition(i, points[static_cast<std::size_t>(i)].xy());
    }
    first = false;
    co_await engine::runtime::NextFrame{};
  }
}

}  // namespace game
