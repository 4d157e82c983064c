#pragma once
// Named clips generated on first use and kept for the run. The game registers a generator per
// clip name at start-up; Get() runs it once and hands out the shared result afterwards.
// Safe to call from any thread; a generator may itself Get() other clips.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class ClipLibrary {
 public:
  using Generator = std::function<AudioClip()>;

  // Registers (or replaces, dropping any cached result) the generator for `name`.
  // Returns false for an empty name or generator.
  static bool Register(const std::string& name, Generator generator);
  // The clip for `name`, generating it on first use; nullptr (with a logged error) when the name
  // is unknown or its generator fails or returns an invalid clip. The clip is named `name`.
  static std::shared_ptr<const AudioClip> Get(const std::string& name);

  static bool IsRegistered(const std::string& name);
  static bool IsCached(const std::string& name);
  static std::vector<std::string> Names();  // sorted
  // Forgets cached clips (generators stay); clips already handed out stay alive with their users.
  static void DropCache();
  // Forgets everything (tests).
  static void Clear();
};

}  // namespace engine::audio
