/*
 * Shapes how loud a note is over its life, either at one instant or across a block of samples.
 * Level() and Apply() follow the same curve: HeldLevel() covers the time the gate is held, and the
 * release fades from wherever that left off. The four settings are public and may hold anything,
 * so they are sanitized at each use rather than when set.
 */
#include "engine/audio/Envelope.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

namespace {
// The finite test must come first, since std::clamp hands NaN straight back. Infinity takes the
// fallback too, so an infinite attack becomes 0, not 60.
float Sanitize(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}
}  // namespace

Envelope::Envelope(float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds)
    : attack(attackSeconds), decay(decaySeconds), sustain(sustainLevel), release(releaseSeconds) {}

float Envelope::HeldLevel(float t) const {
  float a = Sanitize(attack, 0.0f, 60.0f, 0.0f);
  float d = Sanitize(decay, 0.0f, 60.0f, 0.0f);
  float s = Sanitize(sustain, 0.0f, 1.0f, 1.0f);
  // Written as a negated comparison so that NaN also lands here.
  if (!(t > 0.0f)) return 0.0f;
  if (t < a) return t / a;
  t -= a;
  // With attack 0.01, decay 0.1 and sustain 0.5, t = 0.06 gives x = 0.5 and a level of 0.5 + 0.5 *
  // 0.25 = 0.625.
  if (t < d) {
    float x = 1.0f - t / d;
    return s + (1.0f - s) * x * x;
  }
  return s;
}

float Envelope::Level(float t, float gateSeconds) const {
  float gate = Sanitize(gateSeconds, 0.0f, 3600.0f, 0.0f);
  if (!(t > 0.0f)) return 0.0f;
  if (t < gate) return HeldLevel(t);
  float r = Sanitize(release, 0.0f, 60.0f, 0.0f);
  float since = t - gate;
  // Also returns when release is 0, before the division below.
  if (since >= r) return 0.0f;
  float x = 1.0f - since / r;
  return HeldLevel(gate) * x * x;
}

void Envelope::Apply(float* samples, std::size_t count, float gateSeconds, float gain,
                     std::size_t firstFrame) const {
  const double rate = AudioClip::kSampleRate;
  const float a = Sanitize(attack, 0.0f, 60.0f, 0.0f);
  const float d = Sanitize(decay, 0.0f, 60.0f, 0.0f);
  const float s = Sanitize(sustain, 0.0f, 1.0f, 1.0f);
  const float r = Sanitize(release, 0.0f, 60.0f, 0.0f);
  const float gate = Sanitize(gateSeconds, 0.0f, 3600.0f, 0.0f);
  const float invRate = static_cast<float>(1.0 / rate);
  const std::size_t end = firstFrame + count;
  // Segment boundaries in note frames: the first frame at or after each boundary time, clipped
  // to the block.
  auto frameAt = [&](double seconds) {
    auto f = static_cast<std::size_t>(std::max(0.0, std::ceil(seconds * rate)));
    return std::clamp(f, firstFrame, end);
  };
  const std::size_t gateEnd = frameAt(gate);
  // A short gate cuts attack and decay off early; a segment outside this block ends up empty.
  const std::size_t attackEnd = std::min(gateEnd, frameAt(a));
  const std::size_t decayEnd = std::min(gateEnd, frameAt(static_cast<double>(a) + d));
  const std::size_t releaseEnd = frameAt(static_cast<double>(gate) + r);
  if (!std::isfinite(gain)) gain = 0.0f;
  float* out = samples - firstFrame;  // indexed by note frame
  std::size_t i = firstFrame;
  if (i == 0 && count > 0) out[i++] = 0.0f;  // t = 0 is silent
  if (attackEnd > i) {
    // A zero attack leaves no frames for this branch, so `a` is above 0 here. Decay and release
    // avoid dividing by zero the same way.
    const float k = gain * invRate / a;
    for (; i < attackEnd; ++i) out[i] *= static_cast<float>(i) * k;
  }
  if (decayEnd > i) {
    const float invD = 1.0f / d, lift = gain * (1.0f - s), base = gain * s;
    for (; i < decayEnd; ++i) {
      float x = 1.0f - (static_cast<float>(i) * invRate - a) * invD;
      out[i] *= base + lift * x * x;
    }
  }
  for (; i < gateEnd; ++i) out[i] *= gain * s;
  if (releaseEnd > i) {
    // With unity gain, a note let go halfway up its attack fades from 0.5, not from the sustain
    // level.
    const float k = 1.0f / r, from = gain * HeldLevel(gate);
    for (; i < releaseEnd; ++i) {
      float x = 1.0f - (static_cast<float>(i) * invRate - gate) * k;
      out[i] *= from * x * x;
    }
  }
  for (; i < end; ++i) out[i] = 0.0f;
}

// Attack and decay add no length because they run inside the gate.
float Envelope::TotalSeconds(float gateSeconds) const {
  float gate = Sanitize(gateSeconds, 0.0f, 3600.0f, 0.0f);
  return gate + Sanitize(release, 0.0f, 60.0f, 0.0f);
}

}  // namespace engine::audio
