#pragma once
// One call made on an audio device, as the silent device records it for tests and headless runs.

#include <string_view>

namespace engine::audio {

struct AudioEvent {
  enum class Kind { Play, Stop, Volume };
  Kind kind = Kind::Play;
  // The clip played, or the one on the channel when stopped / re-levelled; the device that
  // recorded the event keeps the name alive.
  std::string_view clip;
  int channel = -1;
  bool loop = false;
  float volume = 1.0f;  // the volume played at, or the new volume
  double time = 0.0;    // device seconds (sum of Update steps) when the call was made
};

}  // namespace engine::audio
