#pragma once
// Opens the devices a run needs (renderer, audio, input) and plugs every engine module's
// per-frame work into the application loop: input first, physics at each fixed step, tweens
// after coroutines, the world and UI drawn at the render phase, audio bookkeeping last.
// Headless runs draw only the frames a screenshot asks for.

#include <string>

#include "engine/platform/Application.h"

namespace engine::render {
class Renderer;
}

namespace engine::platform {

class EngineSystems {
 public:
  // False with a one-line error when a device the run needs cannot be opened.
  static bool Install(Application& app, std::string* error);
  static void Shutdown();
  static render::Renderer* renderer();
};

}  // namespace engine::platform
