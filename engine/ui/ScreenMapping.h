#pragma once
// The surface the user interface is drawn on and how window coordinates reach it. The surface
// is what the renderer draws in (its pixels, y down); screen points, which canvases and pointer
// handlers use, are the same pixels with y up and the origin at the lower-left corner. When the
// renderer letterboxes a fixed frame into the window, windowOrigin is where the frame's top-left
// corner lands in window coordinates and windowScale the frame pixels per window pixel.

#include "engine/runtime/Math.h"

namespace engine::ui {

struct ScreenMapping {
  runtime::Vec2 screenSize{1920, 1080};  // surface pixels
  runtime::Vec2 windowOrigin{0, 0};      // window coordinates of the surface's top-left corner
  runtime::Vec2 windowScale{1, 1};       // surface pixels per window unit
  // Part of the screen clear of notches and rounded corners, in screen points; empty = all.
  runtime::Rect safeArea{};

  // The UI drawn straight into a window of this size.
  static ScreenMapping ForWindow(float width, float height) {
    ScreenMapping m;
    m.screenSize = {width, height};
    return m;
  }
  // A fixed frame of frameSize pixels shown in the window at viewport (window coordinates, x, y
  // the top-left corner).
  static ScreenMapping Letterboxed(runtime::Vec2 frameSize, const runtime::Rect& viewport) {
    ScreenMapping m;
    m.screenSize = frameSize;
    m.windowOrigin = {viewport.x, viewport.y};
    if (viewport.w > 0 && viewport.h > 0)
      m.windowScale = {frameSize.x / viewport.w, frameSize.y / viewport.h};
    return m;
  }

  runtime::Rect safeAreaOrScreen() const {
    return (safeArea.w > 0 && safeArea.h > 0) ? safeArea : runtime::Rect{0, 0, screenSize.x, screenSize.y};
  }
  // Window coordinates (y down) -> screen points (y up).
  runtime::Vec2 WindowToScreen(runtime::Vec2 window) const {
    runtime::Vec2 s{(window.x - windowOrigin.x) * windowScale.x, (window.y - windowOrigin.y) * windowScale.y};
    return {s.x, screenSize.y - s.y};
  }
  runtime::Vec2 ScreenToWindow(runtime::Vec2 screen) const {
    return {screen.x / windowScale.x + windowOrigin.x,
            (screenSize.y - screen.y) / windowScale.y + windowOrigin.y};
  }
  // Screen points -> surface pixels (y down), where drawing happens.
  runtime::Vec2 ScreenToSurface(runtime::Vec2 screen) const { return {screen.x, screenSize.y - screen.y}; }
};

}  // namespace engine::ui
