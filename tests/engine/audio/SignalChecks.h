#pragma once
// Measurements shared by the audio tests.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// Largest jump between neighbouring samples of one channel within `radius` frames of the loop
// seam (wrapping), the seam itself excluded.
inline int LocalMaxStep(const engine::audio::AudioClip& clip, int channel, std::size_t radius) {
  const std::size_t n = clip.FrameCount();
  const auto ch = static_cast<std::size_t>(clip.channels);
  auto at = [&](std::size_t f) { return static_cast<int>(clip.samples[(f % n) * ch + channel]); };
  int best = 0;
  for (std::size_t k = 1; k <= radius; ++k) {
    best = std::max(best, std::abs(at(n - k) - at(n - k - 1)));  // steps before the seam
    best = std::max(best, std::abs(at(k) - at(k - 1)));          // steps after it
  }
  return best;
}

inline int SeamStep(const engine::audio::AudioClip& clip, int channel) {
  const std::size_t n = clip.FrameCount();
  const auto ch = static_cast<std::size_t>(clip.channels);
  return std::abs(static_cast<int>(clip.samples[channel]) -
                  static_cast<int>(clip.samples[(n - 1) * ch + channel]));
}

// A loop joins smoothly when the last-to-first step is no bigger than the steps around it.
inline bool JoinsSmoothly(const engine::audio::AudioClip& clip, std::size_t radius = 64) {
  for (int c = 0; c < clip.channels; ++c) {
    if (SeamStep(clip, c) > std::max(LocalMaxStep(clip, c, radius), 2)) return false;
  }
  return true;
}

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  to = std::min(to, s.size());
  if (from >= to) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

inline double ClipRms(const engine::audio::AudioClip& clip, std::size_t fromFrame, std::size_t toFrame) {
  const auto ch = static_cast<std::size_t>(clip.channels);
  toFrame = std::min(toFrame, clip.FrameCount());
  if (fromFrame >= toFrame) return 0.0;
  double sum = 0.0;
  for (std::size_t i = fromFrame * ch; i < toFrame * ch; ++i)
    sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
  return std::sqrt(sum / static_cast<double>((toFrame - fromFrame) * ch));
}

}  // namespace audiotest
