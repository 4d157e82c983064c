#pragma once
// One sample-at-a-time oscillator. Square and saw are band-limited with PolyBLEP so high notes
// do not alias into harsh whistles; sine comes from a shared table (fast and deterministic).

#include <cstddef>
#include <cstdint>

#include "engine/audio/SynthRandom.h"

namespace engine::audio {

enum class Waveform { Sine, Square, Saw, Triangle, WhiteNoise, PinkNoise, Fm };

class Oscillator {
 public:
  explicit Oscillator(Waveform wave = Waveform::Sine, uint32_t seed = 1);

  Waveform wave() const { return wave_; }
  // Fraction of the cycle spent high for Square, clamped to [0.01, 0.99].
  void SetDuty(float duty);
  // Fm: a sine carrier phase-modulated by a sine at `ratio` times the carrier frequency;
  // `index` is the modulation depth in radians.
  void SetFm(float ratio, float index);
  // Fm depth glides linearly from the current index to `endIndex` over `frames` samples.
  void SetFmGlide(float endIndex, long frames);
  // Phase in cycles [0, 1).
  void Reset(float phase = 0.0f);

  // Produces one sample in [-1, 1] and advances by one sample period at `frequencyHz`.
  // Noise ignores the frequency.
  float Next(float frequencyHz);

  // Adds `gain` times the next `count` samples to `out`. The frequency of sample i is
  // hz[i] * scale, or constantHz * scale when `hz` is null. Same output as calling Next().
  void Render(float* out, std::size_t count, const float* hz, float constantHz, float scale, float gain);

  // Table sine of a phase in cycles (any real value); exposed for LFOs.
  static float Sine(float phaseCycles);

 private:
  template <bool kTrack>
  void RenderBlock(float* out, std::size_t count, const float* hz, float constantHz, float scale, float gain);

  Waveform wave_;
  SynthRandom random_;
  uint32_t phase_ = 0;  // fixed-point fraction of a cycle
  float modPhase_ = 0.0f;
  float duty_ = 0.5f;
  float fmRatio_ = 2.0f;
  float fmIndex_ = 1.0f;
  float fmIndexStep_ = 0.0f;
  long fmGlideLeft_ = 0;
  float pink_[7] = {};
};

}  // namespace engine::audio
