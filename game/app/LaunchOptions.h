#pragma once
// What the command line asked for (see README: command-line contract).

#include <optional>
#include <string>

#include "engine/platform/AppConfig.h"

namespace game {

enum class LaunchCommand { Play, PrefsDump, PrefsSet, ValidateData, Help };

struct LaunchOptions {
  LaunchCommand command = LaunchCommand::Play;
  engine::platform::AppConfig app;
  bool dataDirGiven = false;
  bool autoplay = false;
  bool demo = false;
  std::optional<int> level;
  std::string analyticsOut;
  // prefs set
  std::string prefKey;
  std::string prefValue;
  bool prefIsString = false;
};

// Parses argv. On a fault returns nullopt and sets *error to one line for stderr.
std::optional<LaunchOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error);

const char* UsageText();

}  // namespace game
