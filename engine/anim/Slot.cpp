/*
 * Resolves a slot's attachment name to an attachment, repeating the lookup only when the name or
 * the skeleton's skin version changes.
 */
#include "engine/anim/Slot.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"

namespace engine::anim {

const Attachment* Slot::attachment() const {
  int name = attachmentName();
  if (name != cachedName_ || skeleton_->skinVersion() != cachedSkinVersion_) {
    cached_ = skeleton_->GetAttachment(data_->index, name);
    cachedName_ = name;
    cachedSkinVersion_ = skeleton_->skinVersion();
  }
  return cached_;
}

}  // namespace engine::anim
