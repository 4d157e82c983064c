#include "engine/render/ShapeRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"

namespace engine::render {

void ShapeRenderer::SetShape(const ShapeDesc& s) {
  shape = s;
  ready_ = false;
}

bool ShapeRenderer::Prepare() {
  if (ready_ && prepared_ == shape) return sprite.valid();
  ShapeSprite s = RenderSystem::Instance().shapes().Get(shape);
  sprite = s.region;
  bounds_ = s.bounds;
  size = {bounds_.w, bounds_.h};
  prepared_ = shape;
  ready_ = true;
  return sprite.valid();
}

bool ShapeRenderer::GetBounds(runtime::Rect& out) const {
  if (!ready_) return false;
  return SpriteRenderer::GetBounds(out);
}

void ShapeRenderer::Draw(DrawContext& ctx) {
  if (Prepare()) SpriteRenderer::Draw(ctx);
}

}  // namespace engine::render
