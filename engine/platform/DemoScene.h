#pragma once
// The engine's showcase scene, "Demo" (gunner --demo): the test rig running, blending and
// flashing, particles, a scrolling line, the darkening mask with its hole, every UI widget, and
// the joystick (or keys) driving a figure, with music and effects. The place to look when
// changing the engine.

namespace engine::platform {

class DemoScene {
 public:
  static constexpr const char* kName = "Demo";
  static void Register();
};

}  // namespace engine::platform
