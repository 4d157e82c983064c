#pragma once
// The ally's and the cage's own sounds, synthesised like the rest of the game's: a call for
// help, a scared yelp, panicked steps, a cheer, the small gun's shot and the cage breaking.

#include <string>
#include <vector>

namespace game {

class AllySounds {
 public:
  static constexpr const char* kHelp = "AllyHelp";        // two rising calls: "help, help!"
  static constexpr const char* kScare = "AllyScare";      // a short falling yelp
  static constexpr const char* kRun = "AllyRun";          // quick panicked footfalls
  static constexpr const char* kWin = "AllyWin";          // a rising whoop
  static constexpr const char* kShot = "AllyShot";        // a light, snappy gun shot
  static constexpr const char* kCageBreak = "CageBreak";  // metal bars giving way

  // Registers every clip with engine::audio::ClipLibrary; names already registered are kept.
  static void RegisterAll();
  static const std::vector<std::string>& Names();
};

}  // namespace game
