#include "engine/anim/Animation.h"

#include <algorithm>

namespace engine::anim {

void Animation::AddEvent(Event event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

const Animation& Animation::Empty() {
  static const Animation empty("<empty>", 0);
  return empty;
}

}  // namespace engine::anim
