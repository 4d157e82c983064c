#pragma once
// The game process: opens the data folder, wires the engine's systems into the loop, boots the
// game's first scene and runs until the window closes or a headless limit is reached.

#include <string>

#include "game/app/LaunchOptions.h"

namespace game {

class GameApp {
 public:
  // Opens the preferences and prepares the loop; false with a one-line error on a fault.
  static bool Start(const LaunchOptions& options, std::string* error);
  // Runs to the end and writes the report; returns the exit status.
  static int RunToEnd();
  // Closes what Start opened (tests call it between boots).
  static void Shutdown();
};

int RunCommand(const LaunchOptions& options);

}  // namespace game
