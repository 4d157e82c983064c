#pragma once
// A rectangle of a texture: what sprites, glyphs and rig attachments draw.

#include "engine/render/Texture.h"

namespace engine::render {

struct TextureRegion {
  Texture* texture = nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;     // v0 is the top edge
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the texture

  bool valid() const { return texture != nullptr && width > 0 && height > 0; }
  static TextureRegion Whole(Texture& t) { return {&t, 0, 0, 1, 1, 0, 0, t.width(), t.height()}; }
};

}  // namespace engine::render
