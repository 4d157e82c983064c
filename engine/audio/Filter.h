#pragma once
// Per-voice filters: one-pole low and high pass (gentle 6 dB/octave tone shaping) and a resonant
// band pass (RBJ biquad, 0 dB at the centre) for snares, hats and vowel-like effects.

#include <cstddef>

namespace engine::audio {

enum class FilterType { None, LowPass, HighPass, BandPass };

class Filter {
 public:
  Filter() = default;
  static Filter LowPass(float cutoffHz);
  static Filter HighPass(float cutoffHz);
  // `q` sets the resonance: higher is narrower and more ringing.
  static Filter BandPass(float centreHz, float q);

  FilterType type() const { return type_; }
  float cutoff() const { return cutoff_; }
  float q() const { return q_; }

  float Process(float x);
  // Filters `count` samples in place; same result as Process() on each.
  void ProcessBlock(float* samples, std::size_t count);
  void Reset();

 private:
  Filter(FilterType type, float cutoffHz, float q);

  FilterType type_ = FilterType::None;
  float cutoff_ = 0.0f;
  float q_ = 0.707f;
  // One-pole coefficient and state.
  float a_ = 0.0f, y1_ = 0.0f;
  // Biquad coefficients and state (direct form I).
  float b0_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float x1_ = 0.0f, x2_ = 0.0f, y2_ = 0.0f, yb1_ = 0.0f;
};

}  // namespace engine::audio
