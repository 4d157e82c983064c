#pragma once
// A finished sound: 16-bit PCM at the engine's fixed rate, mono or stereo (interleaved L, R).
// Clips are immutable once generated; devices and sources share them by shared_ptr.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  std::string name;
  int channels = 1;              // 1 mono, 2 stereo
  std::vector<int16_t> samples;  // frames * channels values, interleaved
  bool loop = false;             // a music loop whose end joins its start

  std::size_t FrameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double DurationSeconds() const { return static_cast<double>(FrameCount()) / kSampleRate; }
  // True for 1 or 2 channels and a whole number of frames.
  bool IsValid() const;
};

}  // namespace engine::audio
