#pragma once
// How a batch of triangles combines with what is already drawn.

#include <cstdint>

namespace engine::render {

enum class BlendMode : uint8_t {
  Alpha,     // source over, straight alpha
  Additive,  // glows, sparks, muzzle flashes
  Multiply,  // shadows and tints over the scene
  Opaque,    // no blending (backgrounds)
};

}  // namespace engine::render
