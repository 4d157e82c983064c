#pragma once
// A glide from one frequency to another over a time, then holding the end frequency. Kicks use a
// fast exponential drop; lasers and power-ups use linear or exponential sweeps.

#include <cstddef>

namespace engine::audio {

enum class SweepCurve { Linear, Exponential };

class PitchSweep {
 public:
  float startHz = 440.0f;
  float endHz = 440.0f;
  float seconds = 0.0f;
  SweepCurve curve = SweepCurve::Exponential;

  PitchSweep() = default;
  PitchSweep(float fromHz, float toHz, float durationSeconds,
             SweepCurve sweepCurve = SweepCurve::Exponential);

  float FrequencyAt(float t) const;
  // Per-sample stepping for render loops: the same curve without a pow() per sample.
  class Stepper {
   public:
    explicit Stepper(const PitchSweep& sweep);
    float Next();                              // frequency of the current sample, then advances one sample
    void Fill(float* out, std::size_t count);  // the next `count` frequencies

   private:
    float freq_, end_, step_;
    long remaining_;
    bool multiply_;
  };
};

}  // namespace engine::audio
