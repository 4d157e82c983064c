#pragma once
// What a slot shows: a vector shape (rasterised once into a texture by the drawing side), a
// texture region, or a health gauge bar. Attachments belong to their SkeletonData and are shared
// by every skeleton made from it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/TextureRegion.h"
#include "engine/runtime/Math.h"

namespace engine::anim {

class Attachment {
 public:
  enum class Type {
    RoundedBox,  // width x height box with corner radius, centred on the offset
    Ellipse,     // width x height ellipse, centred on the offset
    Polygon,     // closed outline through points (bone-local after the offset)
    Stroke,      // open poly-line of the given strokeWidth through points
    Region,      // a texture (optionally a pixel rectangle of it) stretched over width x height
    Gauge,       // a bar of width x height, filled from the left by the slot's gauge fill
  };

  std::string name;
  Type type = Type::RoundedBox;

  // Placement in the bone's space.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

  float width = 0, height = 0;
  float cornerRadius = 0;             // RoundedBox
  std::vector<runtime::Vec2> points;  // Polygon, Stroke
  float strokeWidth = 0;              // Stroke

  runtime::Color fill = runtime::Color::White();
  runtime::Color outline = runtime::Color::Black();
  float outlineWidth = 0;  // 0 draws no outline

  // Region: texture path (asset-relative) and pixel rectangle; an empty rectangle uses it whole.
  std::string texture;
  runtime::Rect textureRect;

  // Gauge: colour of the unfilled part (fill is the bar colour).
  runtime::Color background = runtime::Color::Black();

  // Bone-space transform of the attachment's own frame.
  runtime::Affine2 LocalTransform() const {
    return runtime::Affine2::TRS({x, y}, rotation, {scaleX, scaleY});
  }

  // Drawing images made on first use (AttachmentImages); valid while `library` matches the
  // shape library they came from. Main thread only.
  struct DrawCache {
    uint64_t library = 0;
    bool image = false, silhouette = false;  // looked up (found or not)
    render::TextureRegion imageRegion, silhouetteRegion;
    runtime::Rect imageBounds, silhouetteBounds;
  };
  mutable DrawCache drawCache;
};

}  // namespace engine::anim
