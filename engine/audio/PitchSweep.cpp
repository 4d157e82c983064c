/*
 * Evaluates a frequency glide in two ways. FrequencyAt computes any time directly, while a Stepper
 * turns the same start, end and curve into a per-sample step and walks it with Next or Fill. Both
 * pass the endpoints through SafeHz and hold the end frequency once the time is up.
 */
#include "engine/audio/PitchSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

namespace {
float SafeHz(float hz) {
  // The floor of 1 Hz keeps b / a finite and positive for the exponential curve.
  return std::isfinite(hz) ? std::clamp(hz, 1.0f, 22050.0f) : 440.0f;
}
}  // namespace

PitchSweep::PitchSweep(float fromHz, float toHz, float durationSeconds, SweepCurve sweepCurve)
    : startHz(fromHz), endHz(toHz), seconds(durationSeconds), curve(sweepCurve) {}

float PitchSweep::FrequencyAt(float t) const {
  float a = SafeHz(startHz), b = SafeHz(endHz);
  if (!std::isfinite(seconds) || !(seconds > 0.0f)) return b;
  // Written as a negation so that a NaN time also returns the start frequency.
  if (!(t > 0.0f)) return a;
  if (t >= seconds) return b;
  float x = t / seconds;
  if (curve == SweepCurve::Linear) return a + (b - a) * x;
  // Halfway from 100 to 400 Hz this gives 200, where the linear branch gives 250.
  return a * std::pow(b / a, x);
}

PitchSweep::Stepper::Stepper(const PitchSweep& sweep) {
  float a = SafeHz(sweep.startHz), b = SafeHz(sweep.endHz);
  float secs = std::isfinite(sweep.seconds) ? std::max(0.0f, sweep.seconds) : 0.0f;
  remaining_ = std::lround(secs * AudioClip::kSampleRate);
  end_ = b;
  multiply_ = sweep.curve == SweepCurve::Exponential;
  if (remaining_ <= 0) {
    freq_ = b;
    step_ = multiply_ ? 1.0f : 0.0f;
    return;
  }
  freq_ = a;
  double n = static_cast<double>(remaining_);
  step_ = multiply_ ? static_cast<float>(std::pow(static_cast<double>(b) / a, 1.0 / n))
                    : static_cast<float>((static_cast<double>(b) - a) / n);
}

float PitchSweep::Stepper::Next() {
  float f = freq_;
  if (remaining_ > 0) {
    freq_ = multiply_ ? freq_ * step_ : freq_ + step_;
    // Landing exactly on the end removes accumulated rounding error.
    if (--remaining_ == 0) freq_ = end_;
  }
  return f;
}

}  // namespace engine::audio

namespace engine::audio {

void PitchSweep::Stepper::Fill(float* out, std::size_t count) {
  std::size_t i = 0;
  for (; i < count && remaining_ > 0; ++i) out[i] = Next();
  for (; i < count; ++i) out[i] = freq_;
}

}  // namespace engine::audio
