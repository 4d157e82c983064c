#pragma once
// Turns shape descriptions into anti-aliased RGBA images. Coverage comes from the shape's signed
// distance: pixels well inside or outside are solid or empty at once, pixels near an edge are
// supersampled 4x4. Runs at load time only.

#include "engine/render/PixelBuffer.h"
#include "engine/render/ShapeDesc.h"

namespace engine::render {

struct RasterizedShape {
  PixelBuffer image;
  runtime::Vec2 pivot;      // pixel position of the shape's origin (from the top-left, y down)
  float pixelsPerUnit = 0;  // as used, after any clamping to kMaxSidePx
  runtime::Rect bounds;     // shape-space rectangle the whole image covers (x, y lower-left)
};

class ShapeRasterizer {
 public:
  // Largest image side (fits a 2048 atlas page with its padding); bigger shapes are drawn at a
  // lower pixel density instead.
  static constexpr int kMaxSidePx = 2040;
  // Transparent pixels around the silhouette so filtering never cuts the anti-aliased rim.
  static constexpr int kMarginPx = 2;

  // An empty image when the description cannot be drawn (fewer than 3 polygon points, no
  // stroke points, zero size, non-finite numbers).
  static RasterizedShape Rasterize(const ShapeDesc& shape, float pixelsPerUnit);
  // Shape units; negative inside the silhouette.
  static float SignedDistance(const ShapeDesc& shape, runtime::Vec2 p);
  static PixelBuffer Glow(const GlowDesc& glow);
  static PixelBuffer Pattern(const PatternDesc& pattern);
};

}  // namespace engine::render
