#pragma once
// Float working buffer for synthesis (interleaved, 1 or 2 channels). Clips are built here and
// converted to 16-bit PCM once at the end. Operations that take `circular` treat the buffer as
// one period of a loop: anything running past the end wraps onto the start, and stateful
// effects (filters, echo) are run in their steady state so the end joins the start smoothly.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Filter.h"

namespace engine::audio {

class AudioBuffer {
 public:
  AudioBuffer() = default;
  AudioBuffer(int channels, std::size_t frames);

  static std::size_t SecondsToFrames(double seconds);

  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }
  float At(std::size_t frame, int channel) const { return data_[frame * channels_ + channel]; }
  float& At(std::size_t frame, int channel) { return data_[frame * channels_ + channel]; }

  void Clear();
  // Grows (zero-filled) or shrinks to `frames`.
  void Resize(std::size_t frames);

  // Adds a mono signal starting at `startFrame`. Stereo buffers take it with the given left and
  // right gains (mono buffers use their average). Past the end it wraps when `wrap`, else is cut.
  void MixMono(const float* src, std::size_t count, std::size_t startFrame, float gainLeft, float gainRight,
               bool wrap);
  // Adds another buffer (mono into stereo spreads to both sides; stereo into mono averages).
  void Mix(const AudioBuffer& other, std::size_t startFrame, float gain, bool wrap);

  // Drops trailing frames quieter than `threshold` on every channel, so a one-shot effect does
  // not hold a channel through inaudible silence.
  void TrimTail(float threshold = 1e-4f);

  void ApplyGain(float gain);
  // Scales so the largest absolute sample equals `peak` (silence stays silent).
  void Normalize(float peak);
  float Peak() const;

  // Saturating distortion: tanh(drive * x) / tanh(drive), unity at full scale, never beyond it.
  void Distort(float drive);
  // Hard clip at +-limit.
  void Clip(float limit);

  void ApplyFilter(const Filter& filter, bool circular);

  // Feedback echo: out = dry + wet * (delayed copies decaying by `feedback` each repeat).
  // Non-circular buffers grow to hold the tail.
  void Echo(float delaySeconds, float feedback, float wet, bool circular);

  // Converts to PCM, saturating anything outside [-1, 1] and mapping NaN to 0.
  AudioClip ToClip(std::string name, bool loop) const;

 private:
  int channels_ = 1;
  std::size_t frames_ = 0;
  std::vector<float> data_;
};

}  // namespace engine::audio
