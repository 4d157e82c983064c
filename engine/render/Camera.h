#pragma once
// An orthographic 2D camera on a GameObject: it looks at its transform's position (plus any
// shake offset). The game tweens orthographicSize for zooms.

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/runtime/Component.h"

namespace engine::render {

class Camera : public runtime::Component {
 public:
  static constexpr float kMinSize = 0.01f;

  float orthographicSize = 5;  // half the visible world height
  runtime::Color backgroundColor = runtime::Color::Hex(0x30405A);
  // Added to the transform position when drawing; the follower's shake writes it.
  runtime::Vec2 shakeOffset;

  // The camera the frame is drawn with: the most recently enabled one that is still enabled.
  static Camera* main();

  // orthographicSize made safe to divide by (finite, at least kMinSize).
  float size() const;
  CameraView view() const;
  runtime::Vec2 WorldToScreenPoint(runtime::Vec2 world) const { return view().WorldToScreen(world); }
  runtime::Vec2 ScreenToWorldPoint(runtime::Vec2 screen) const { return view().ScreenToWorld(screen); }

  template <class V>
  void Visit(V& v) {
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
  }

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};

}  // namespace engine::render
