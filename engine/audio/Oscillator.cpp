/*
 * Generates periodic waves and noise by stepping a phase through the cycle and adding the
 * resulting samples to a buffer. Next() and Render() both end in RenderBlock(), which is compiled
 * once for a per-sample pitch track and once for a constant frequency. Phase, FM depth and noise
 * state are kept in the object, so consecutive blocks join up without a seam. Configure first,
 * then render; SetFm() has to come before SetFmGlide().
 */
#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

namespace {

// Must stay a power of two, because FixedSine() takes the table index straight from the top bits
// of the phase.
constexpr int kTableSize = 4096;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kInvTwoPi = static_cast<float>(1.0 / kTwoPi);
constexpr float kInvRate = 1.0f / AudioClip::kSampleRate;

// Built on the first call and shared from then on. The extra last entry lets interpolation read i
// + 1 without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table;
}

// floor() without a libm call on targets lacking SSE4.1 roundss; |x| stays tiny here.
inline float FastFloor(float x) {
  // The cast rounds towards zero, so negatives need the correction: -0.25 becomes 0, then -1. The
  // input must fit an int.
  float f = static_cast<float>(static_cast<int>(x));
  return f > x ? f - 1.0f : f;
}

inline float TableSine(const float* table, float phaseCycles) {
  float p = phaseCycles - FastFloor(phaseCycles);
  float x = p * kTableSize;
  int i = static_cast<int>(x);
  // A tiny negative phase can round up to exactly 1.0, giving index 4096. Stepping back to 4095
  // makes f = 1, which reads the extra last entry.
  if (i >= kTableSize) i = kTableSize - 1;
  float f = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Correction around a discontinuity at phase 0, `dt` being the phase step per sample.
inline float PolyBlep(float t, float dt) {
  // Just after the edge the correction runs from -1 to 0; just before it, from 0 to 1. Added to a
  // jump from -1 to 1, both sides meet at 0, which softens the step over two samples.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

inline float PhaseStep(float hz) {
  float dt = hz * kInvRate;
  // Also rejects NaN: comparisons with NaN are false.
  if (!(dt > 0.0f)) return 0.0f;
  // Half a cycle per sample is the highest frequency that can be represented, so faster requests
  // are held there.
  return dt < 0.5f ? dt : 0.5f;
}

// Fraction of a cycle in [0, 1) to 32-bit fixed point and back (24 significant bits on the way
// back, the float's precision).
inline uint32_t PhaseToFixed(float p) {
  // A quarter cycle becomes 1073741824, or 2^30. The input has to be below 1, since a full cycle
  // would not fit in 32 bits.
  return static_cast<uint32_t>(static_cast<int64_t>(p * 4294967296.0f));
}
inline float FixedToPhase(uint32_t p) {
  // Dropping the low 8 bits leaves a value that a float holds exactly, so the result cannot round
  // up to 1.0.
  return static_cast<float>(p >> 8) * (1.0f / 16777216.0f);
}

inline float FixedSine(const float* table, uint32_t phase) {
  constexpr int kFracBits = 32 - 12;  // 4096 = 2^12 table entries
  static_assert(kTableSize == 1 << 12);
  // The top 12 bits pick the entry and the next 12 interpolate: a phase of 2^30 gives entry 1024
  // and fraction 0, the peak of the sine.
  uint32_t i = phase >> kFracBits;
  float f =
      static_cast<float>((phase >> 8) & ((1u << (kFracBits - 8)) - 1)) * (1.0f / (1u << (kFracBits - 8)));
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Turns -0.25 into 0.75. A tiny negative input can round to 1.0, which is returned as 0 to stay
// within the range PhaseToFixed() accepts.
float Wrap01(float p) {
  p -= std::floor(p);
  return p >= 1.0f ? 0.0f : p;
}

}  // namespace

Oscillator::Oscillator(Waveform wave, uint32_t seed) : wave_(wave), random_(seed) {}

void Oscillator::SetDuty(float duty) {
  if (!std::isfinite(duty)) duty = 0.5f;
  duty_ = std::clamp(duty, 0.01f, 0.99f);
}

// Cancels a running glide, so calling this after SetFmGlide() would lose it.
void Oscillator::SetFm(float ratio, float index) {
  fmRatio_ = std::isfinite(ratio) ? std::max(0.0f, ratio) : 1.0f;
  fmIndex_ = std::isfinite(index) ? index : 0.0f;
  fmGlideLeft_ = 0;
}

void Oscillator::SetFmGlide(float endIndex, long frames) {
  if (!std::isfinite(endIndex) || frames <= 0) {
    fmGlideLeft_ = 0;
    return;
  }
  fmGlideLeft_ = frames;
  // Starts from the current depth: going from 3 to 0.3 over 1000 frames gives a step of -0.0027.
  fmIndexStep_ = (endIndex - fmIndex_) / static_cast<float>(frames);
}

// Restarts the carrier and modulator phases only. The noise state, FM depth and any remaining
// glide carry on.
void Oscillator::Reset(float phase) {
  phase_ = PhaseToFixed(std::isfinite(phase) ? Wrap01(phase) : 0.0f);
  modPhase_ = 0.0f;
}

float Oscillator::Sine(float phaseCycles) {
  // Large values would overflow the int cast in FastFloor(), so they give 0, as do NaN and
  // infinity.
  if (!std::isfinite(phaseCycles) || std::fabs(phaseCycles) > 1e6f) return 0.0f;
  return TableSine(SineTable().data(), phaseCycles);
}

float Oscillator::Next(float frequencyHz) {
  // Must start at 0 because Render() adds to its target.
  float out = 0.0f;
  Render(&out, 1, nullptr, frequencyHz, 1.0f, 1.0f);
  return out;
}

void Oscillator::Render(float* out, std::size_t count, const float* hz, float constantHz, float scale,
                        float gain) {
  if (hz) {
    RenderBlock<true>(out, count, hz, constantHz, scale, gain);
  } else {
    RenderBlock<false>(out, count, hz, constantHz, scale, gain);
  }
}

template <bool kTrack>
void Oscillator::RenderBlock(float* out, std::size_t count, const float* hz, float constantHz, float scale,
                             float gain) {
  // The phase is a 32-bit fixed-point fraction of a cycle: wrapping is free and the loop-carried
  // dependency is one integer add, which keeps these loops fast.
  const float* table = SineTable().data();
  uint32_t phase = phase_;
  const float constDt = PhaseStep(constantHz * scale);
  const uint32_t constInc = PhaseToFixed(constDt);
  // With a pitch track the step is worked out per sample; otherwise the constant is reused. The
  // choice is made at compile time, so the loops carry no branch for it.
  auto dtAt = [&](std::size_t i) {
    if constexpr (kTrack) {
      return PhaseStep(hz[i] * scale);
    } else {
      (void)i;
      return constDt;
    }
  };
  auto incFor = [&](float dt) {
    if constexpr (kTrack) {
      return PhaseToFixed(dt);
    } else {
      (void)dt;
      return constInc;
    }
  };
  switch (wave_) {
    case Waveform::Sine:
      for (std::size_t i = 0; i < count; ++i) {
        // The sample is taken before the phase moves on, so the first one sits exactly at the
        // phase given to Reset().
        out[i] += gain * FixedSine(table, phase);
        phase += incFor(dtAt(i));
      }
      break;
    case Waveform::Square: {
      // Centre a non-50% wave so its enveloped DC does not thump; rescale to stay in [-1, 1].
      const float duty = duty_;
      const uint32_t dutyFixed = PhaseToFixed(duty);
      // This is the mean of the raw wave. Duty 0.3 gives -0.4, so the levels become 1.4 / 1.4 = 1
      // and -0.6 / 1.4 = -0.43, which average to zero over a cycle.
      const float offset = 2.0f * duty - 1.0f;
      const float norm = gain / (1.0f + std::fabs(offset));
      for (std::size_t i = 0; i < count; ++i) {
        float dt = dtAt(i);
        float p = FixedToPhase(phase);
        float v = phase < dutyFixed ? 1.0f : -1.0f;
        // The rising edge is at phase 0 and the falling edge at the duty point. Unsigned
        // subtraction wraps, moving the falling edge to 0 so that the same correction works with
        // its sign reversed.
        if (dt > 0.0f) v += PolyBlep(p, dt) - PolyBlep(FixedToPhase(phase - dutyFixed), dt);
        out[i] += (v - offset) * norm;
        phase += incFor(dt);
      }
      break;
    }
    case Waveform::Saw:
      for (std::size_t i = 0; i < count; ++i) {
        float dt = dtAt(i);
        float p = FixedToPhase(phase);
        float v = 2.0f * p - 1.0f;
        // The wave drops from 1 to -1 where the phase wraps, a falling edge, so the correction is
        // subtracted.
        if (dt > 0.0f) v -= PolyBlep(p, dt);
        out[i] += gain * v;
        phase += incFor(dt);
      }
      break;
    case Waveform::Triangle:
      for (std::size_t i = 0; i < count; ++i) {
        // Runs from -1 at phase 0 to 1 at half a cycle and back. It has corners but no jumps, so
        // no edge correction is applied.
        out[i] += gain * (1.0f - 4.0f * std::fabs(FixedToPhase(phase) - 0.5f));
        phase += incFor(dtAt(i));
      }
      break;
    case Waveform::WhiteNoise:
      for (std::size_t i = 0; i < count; ++i) out[i] += gain * random_.NextSigned();
      break;
    case Waveform::PinkNoise: {
      // Paul Kellet's refined pink filter over white noise.
      float* b = pink_;
      for (std::size_t i = 0; i < count; ++i) {
        float w = random_.NextSigned();
        b[0] = 0.99886f * b[0] + w * 0.0555179f;
        b[1] = 0.99332f * b[1] + w * 0.0750759f;
        b[2] = 0.96900f * b[2] + w * 0.1538520f;
        b[3] = 0.86650f * b[3] + w * 0.3104856f;
        b[4] = 0.55000f * b[4] + w * 0.5329522f;
        b[5] = -0.7616f * b[5] - w * 0.0168980f;
        out[i] += gain * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f) * 0.11f;
        // Set after the output is written, so this term reaches the sum one sample late.
        b[6] = w * 0.115926f;
      }
      break;
    }
    case Waveform::Fm: {
      float mod = modPhase_;
      float index = fmIndex_;
      for (std::size_t i = 0; i < count; ++i) {
        float dt = dtAt(i);
        // The depth is in radians and the table works in cycles, hence the conversion: a depth of
        // 3 shifts the carrier by up to 0.48 of a cycle.
        out[i] += gain * TableSine(table, FixedToPhase(phase) + index * TableSine(table, mod) * kInvTwoPi);
        mod += dt * fmRatio_;
        // Subtracts the floor rather than 1, since a high ratio can advance the modulator by more
        // than a cycle per sample: 0.5 * 3.5 = 1.75.
        if (mod >= 1.0f) mod -= FastFloor(mod);
        // The remaining count lives in the object, so a glide continues across blocks and then
        // holds its final depth.
        if (fmGlideLeft_ > 0) {
          index += fmIndexStep_;
          --fmGlideLeft_;
        }
        phase += incFor(dt);
      }
      modPhase_ = mod;
      fmIndex_ = index;
      break;
    }
  }
  phase_ = phase;
}

}  // namespace engine::audio
