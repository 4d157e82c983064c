/*
 * Filters a stream of samples with a low, high or band pass, or leaves it unchanged. The
 * constructor turns cutoff and q into coefficients once; Process() and ProcessBlock() then update
 * only a short history of past samples. That history carries over between calls, so a signal may
 * be cut into blocks of any size, but an unrelated signal needs Reset() first.
 */
#include "engine/audio/Filter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

namespace {
constexpr double kTwoPi = 6.283185307179586;
// Staying below half the sample rate keeps tan(w / 2) finite for the high pass and sin(w) positive
// for the band pass.
float SafeCutoff(float hz) {
  if (!std::isfinite(hz)) return 1000.0f;
  return std::clamp(hz, 10.0f, AudioClip::kSampleRate * 0.45f);
}
}  // namespace

Filter::Filter(FilterType type, float cutoffHz, float q) : type_(type), cutoff_(SafeCutoff(cutoffHz)) {
  q_ = std::isfinite(q) ? std::clamp(q, 0.1f, 50.0f) : 0.707f;
  double w = kTwoPi * cutoff_ / AudioClip::kSampleRate;
  if (type_ == FilterType::LowPass) {
    // The share of the gap to the input closed per sample: a cutoff at a tenth of the sample rate
    // gives w = 0.628 and a_ = 0.467.
    a_ = static_cast<float>(1.0 - std::exp(-w));
  } else if (type_ == FilterType::HighPass) {
    // Bilinear one-pole: -3 dB at the cutoff and unity towards Nyquist.
    double k = std::tan(w * 0.5);
    a_ = static_cast<float>((1.0 - k) / (1.0 + k));
  } else if (type_ == FilterType::BandPass) {
    double alpha = std::sin(w) / (2.0 * q_);
    double a0 = 1.0 + alpha;
    // The biquad's middle input coefficient is zero here, so none is stored and Process() has no
    // x1_ term.
    b0_ = static_cast<float>(alpha / a0);
    b2_ = static_cast<float>(-alpha / a0);
    a1_ = static_cast<float>(-2.0 * std::cos(w) / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
  }
}

Filter Filter::LowPass(float cutoffHz) {
  return Filter(FilterType::LowPass, cutoffHz, 0.707f);
}
Filter Filter::HighPass(float cutoffHz) {
  return Filter(FilterType::HighPass, cutoffHz, 0.707f);
}
Filter Filter::BandPass(float centreHz, float q) {
  return Filter(FilterType::BandPass, centreHz, q);
}

float Filter::Process(float x) {
  switch (type_) {
    case FilterType::None:
      return x;
    case FilterType::LowPass:
      y1_ = (1.0f - a_) * y1_ + a_ * x;
      return y1_;
    case FilterType::HighPass:
      // A constant input makes the difference zero, so the output decays to 0.
      y1_ = 0.5f * (1.0f + a_) * (x - x1_) + a_ * y1_;
      x1_ = x;
      return y1_;
    case FilterType::BandPass: {
      float y = b0_ * x + b2_ * x2_ - a1_ * yb1_ - a2_ * y2_;
      // Shift the older sample first; the other order would overwrite x1_ before it is saved.
      x2_ = x1_;
      x1_ = x;
      y2_ = yb1_;
      yb1_ = y;
      return y;
    }
  }
  return x;
}

void Filter::ProcessBlock(float* samples, std::size_t count) {
  switch (type_) {
    case FilterType::None:
      return;
    case FilterType::LowPass: {
      // y = (1 - a) y + a x: the input term does not wait on the previous output.
      float y = y1_;
      const float a = a_, b = 1.0f - a_;
      for (std::size_t i = 0; i < count; ++i) samples[i] = y = b * y + a * samples[i];
      // Store the local copy back so the next block continues without a click.
      y1_ = y;
      return;
    }
    case FilterType::HighPass: {
      float y = y1_, xp = x1_;
      const float g = 0.5f * (1.0f + a_);
      for (std::size_t i = 0; i < count; ++i) {
        float x = samples[i];
        y = g * (x - xp) + a_ * y;
        xp = x;
        samples[i] = y;
      }
      y1_ = y;
      x1_ = xp;
      return;
    }
    case FilterType::BandPass:
      for (std::size_t i = 0; i < count; ++i) samples[i] = Process(samples[i]);
      return;
  }
}

// Clears the history only; type and coefficients stay, so the filter is ready for another note.
void Filter::Reset() {
  y1_ = x1_ = x2_ = y2_ = yb1_ = 0.0f;
}

}  // namespace engine::audio
