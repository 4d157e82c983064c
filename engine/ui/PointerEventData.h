#pragma once
// What a pointer handler is told about one pointer (a finger or the mouse). Positions are screen
// points: pixels of the UI viewport, y up, origin at its lower-left corner (see ScreenMapping).

#include "engine/runtime/Math.h"

namespace engine::ui {

struct PointerEventData {
  int pointerId = 0;
  runtime::Vec2 position;       // now
  runtime::Vec2 delta;          // since the previous event of this pointer
  runtime::Vec2 pressPosition;  // where the pointer went down
  bool dragging = false;        // the drag threshold has been crossed
};

}  // namespace engine::ui
