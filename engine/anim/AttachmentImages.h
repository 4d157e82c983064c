#pragma once
// Rasterised images of rig attachments, made once on first draw through the render system's
// shared shape library, so skeletons batch with every other shape drawn from its atlas pages.
// Identical shapes (left and right limbs, the same part in several skins) share one image.
// Region attachments load their image from the assets root into the same atlas. Each attachment
// remembers its images, so drawing does no lookups once warm.

#include "engine/anim/Attachment.h"
#include "engine/render/ShapeDesc.h"

namespace engine::anim {

class AttachmentImages {
 public:
  // False when the attachment has no image (gauges draw as solid quads) or it cannot be made
  // (reported once). `bounds` is the attachment-space rectangle the region covers.
  static bool Get(const Attachment& attachment, render::TextureRegion& region, runtime::Rect& bounds);
  // The same outline filled white (for colour flashes): drawn with a vertex colour it shows that
  // colour in the attachment's exact shape.
  static bool GetSilhouette(const Attachment& attachment, render::TextureRegion& region,
                            runtime::Rect& bounds);
  // A small solid white area: solid quads sample its centre and batch with the attachments.
  static render::TextureRegion Solid();

  static render::ShapeDesc ToShape(const Attachment& attachment);
};

}  // namespace engine::anim
