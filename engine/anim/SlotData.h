#pragma once
// Setup state of one slot: the bone it follows, its colour and the attachment it shows. Slots are
// drawn in the order the rig lists them.

#include <string>

#include "engine/runtime/Math.h"

namespace engine::anim {

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  runtime::Color color = runtime::Color::White();
  int attachmentName = -1;  // interned name (SkeletonData::AttachmentNameId), -1 for none
  bool animated = false;    // some animation keys this slot's colour or attachment
};

}  // namespace engine::anim
