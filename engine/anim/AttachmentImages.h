#pragma once
// Rasterised images of rig attachments, made once on first draw and packed into a shared
// atlas so a whole skeleton draws from one or two textures. Shapes are keyed by their
// description, so identical shapes (left and right limbs, the same part in several skins) share
// one image. Region attachments load their image from the assets root.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Attachment.h"
#include "engine/render/ShapeDesc.h"
#include "engine/render/TextureAtlas.h"

namespace engine::anim {

class AttachmentImages {
 public:
  struct Image {
    render::TextureRegion region;
    runtime::Rect bounds;  // attachment-space rectangle the image covers (x, y lower-left)
  };

  // Rasterisation density for shapes, in pixels per world unit. Changing it clears the cache.
  static float pixelsPerUnit();
  static void SetPixelsPerUnit(float ppu);

  // nullptr when the attachment has no image (gauges draw as solid quads) or it cannot be made
  // (reported once).
  static const Image* Get(const Attachment& attachment);
  // The same outline filled white (for colour flashes): drawn with a vertex colour it shows that
  // colour in the attachment's exact shape.
  static const Image* GetSilhouette(const Attachment& attachment);
  // A small solid white area: solid quads sample its centre and batch with the attachments.
  static const render::TextureRegion& Solid();

  static render::ShapeDesc ToShape(const Attachment& attachment);
  // Drops every image and atlas page (regions handed out before become invalid).
  static void Clear();

 private:
  static const Image* GetShape(render::ShapeDesc desc, const std::string& name);
};

}  // namespace engine::anim
