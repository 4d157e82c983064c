/*
 * Caches the library's image for the current shape and resolves it again before drawing when the
 * shape or the library has changed.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"

namespace engine::render {

void ShapeRenderer::SetShape(const ShapeDesc& s) {
  shape = s;
  ready_ = false;
}

bool ShapeRenderer::Prepare() {
  ShapeLibrary& library = RenderSystem::Instance().shapes();
  // Comparing shapes also catches edits made directly to the public field. An invalid result is
  // remembered too.
  if (ready_ && library_ == library.id() && prepared_ == shape) return sprite.valid();
  ShapeSprite s = library.Get(shape);
  library_ = library.id();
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
