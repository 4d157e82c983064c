#pragma once
// The orthographic projection of a 2D camera onto the 1920x1080 reference screen: world y up,
// screen y down, orthographicSize is half the visible world height.

#include "engine/runtime/Math.h"

namespace engine::render {

struct CameraView {
  runtime::Vec2 center;
  float orthographicSize = 5;
  float screenWidth = 1920, screenHeight = 1080;

  float halfHeight() const { return orthographicSize; }
  float halfWidth() const { return orthographicSize * screenWidth / screenHeight; }
  float pixelsPerUnit() const { return screenHeight / (2 * orthographicSize); }

  runtime::Vec2 WorldToScreen(runtime::Vec2 world) const;
  runtime::Vec2 ScreenToWorld(runtime::Vec2 screen) const;
  runtime::Affine2 WorldToScreenMatrix() const;
  // x, y is the lower-left corner.
  runtime::Rect visibleWorldRect() const;
};

}  // namespace engine::render
