#pragma once
// The opening cut scene's own sounds, synthesised like the rest: the spider's claw striking and
// snapping shut in a hiss of steam, and the hero's murmur while his speech bubble types.

#include <string>
#include <vector>

namespace game {

class CutSceneSounds {
 public:
  static constexpr const char* kGrab = "CutSceneGrab";    // a whoosh down, a metal snap, steam
  static constexpr const char* kChatter = "HeroChatter";  // three quick voiced syllables

  // Registers every clip with engine::audio::ClipLibrary; names already registered are kept.
  static void RegisterAll();
  static const std::vector<std::string>& Names();
};

}  // namespace game
