#pragma once
// A corner of interface geometry: local position (y up) and texture coordinates (v down).

#include "engine/runtime/Math.h"

namespace engine::ui {

struct UIVertex {
  runtime::Vec2 position;
  runtime::Vec2 uv;
};

}  // namespace engine::ui
