/*
 * Maps points between world and screen by scaling about the center and flipping y, so the size
 * must not be zero.
 */
#include "engine/render/CameraView.h"

namespace engine::render {

using runtime::Affine2;
using runtime::Rect;
using runtime::Vec2;

Vec2 CameraView::WorldToScreen(Vec2 w) const {
  float ppu = pixelsPerUnit();
  // At size 5, centered on the origin, a unit is 108 pixels and (1, 1) maps to (1068, 432).
  return {(w.x - center.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (w.y - center.y) * ppu};
}

Vec2 CameraView::ScreenToWorld(Vec2 s) const {
  float upp = 1.0f / pixelsPerUnit();
  return {(s.x - screenWidth * 0.5f) * upp + center.x, (screenHeight * 0.5f - s.y) * upp + center.y};
}

Affine2 CameraView::WorldToScreenMatrix() const {
  float ppu = pixelsPerUnit();
  return {ppu, 0, 0, -ppu, screenWidth * 0.5f - center.x * ppu, screenHeight * 0.5f + center.y * ppu};
}

Rect CameraView::visibleWorldRect() const {
  float hw = halfWidth(), hh = halfHeight();
  return {center.x - hw, center.y - hh, 2 * hw, 2 * hh};
}

}  // namespace engine::render
