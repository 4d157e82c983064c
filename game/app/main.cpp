/*
 * Parses the command line and passes the options to RunCommand; a parse fault goes to stderr with
 * exit code 2.
 */
#include <iostream>

#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = game::ParseCommandLine(argc, argv, &error);
  if (!options) {
    std::cerr << "gunner: " << error << "\n";
    return 2;
  }
  return game::RunCommand(*options);
}
