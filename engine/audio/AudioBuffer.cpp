/*
 * Mixes, shapes and converts interleaved float samples. The code relies on data_ holding frames_ *
 * channels_ values for one or two channels, which the constructor and Resize establish. Sounds are
 * added by MixMono or Mix, altered in place by the gain, distortion, filter and echo methods, then
 * copied out by ToClip, which leaves the buffer unchanged. Non-finite gains, limits and thresholds
 * are replaced by a fallback before they touch the samples.
 */
#include "engine/audio/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

// Any channel count other than 2 becomes mono, so the sample stride is 1 or 2.
AudioBuffer::AudioBuffer(int channels, std::size_t frames)
    : channels_(channels == 2 ? 2 : 1), frames_(frames), data_(frames * (channels == 2 ? 2 : 1), 0.0f) {}

std::size_t AudioBuffer::SecondsToFrames(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
  // One hour is far beyond any clip; the cap keeps a bad duration from exhausting memory.
  seconds = std::min(seconds, 3600.0);
  // Rounds to the nearest frame: 0.25 s gives 11025.
  return static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate));
}

void AudioBuffer::Clear() {
  std::fill(data_.begin(), data_.end(), 0.0f);
}

void AudioBuffer::Resize(std::size_t frames) {
  frames_ = frames;
  data_.resize(frames * channels_, 0.0f);
}

// Works in contiguous runs so the inner loops need no wrap test. With 10 frames, startFrame 8 and
// count 5, the first run covers 2 frames; when wrapping, a second run puts the other 3 at frame 0.
void AudioBuffer::MixMono(const float* src, std::size_t count, std::size_t startFrame, float gainLeft,
                          float gainRight, bool wrap) {
  if (!src || count == 0 || frames_ == 0) return;
  gainLeft = Finite(gainLeft, 0.0f);
  gainRight = Finite(gainRight, 0.0f);
  std::size_t pos = wrap ? startFrame % frames_ : startFrame;
  if (pos >= frames_) return;
  std::size_t done = 0;
  while (done < count) {
    std::size_t n = std::min(count - done, frames_ - pos);
    // __restrict promises the compiler that src does not overlap data_, so callers must not pass a
    // pointer into this same buffer.
    const float* __restrict s = src + done;
    if (channels_ == 2) {
      float* __restrict d = data_.data() + pos * 2;
      std::size_t i = 0;
      // Handles four frames per step, and the loop after it takes the remainder: n = 10 gives two
      // steps here and two single frames there.
      for (; i + 4 <= n; i += 4) {
        float s0 = s[i], s1 = s[i + 1], s2 = s[i + 2], s3 = s[i + 3];
        d[2 * i] += s0 * gainLeft;
        d[2 * i + 1] += s0 * gainRight;
        d[2 * i + 2] += s1 * gainLeft;
        d[2 * i + 3] += s1 * gainRight;
        d[2 * i + 4] += s2 * gainLeft;
        d[2 * i + 5] += s2 * gainRight;
        d[2 * i + 6] += s3 * gainLeft;
        d[2 * i + 7] += s3 * gainRight;
      }
      for (; i < n; ++i) {
        d[2 * i] += s[i] * gainLeft;
        d[2 * i + 1] += s[i] * gainRight;
      }
    } else {
      float g = 0.5f * (gainLeft + gainRight);
      float* __restrict d = data_.data() + pos;
      for (std::size_t i = 0; i < n; ++i) d[i] += s[i] * g;
    }
    done += n;
    if (!wrap) break;
    pos = 0;
  }
}

void AudioBuffer::Mix(const AudioBuffer& other, std::size_t startFrame, float gain, bool wrap) {
  if (other.frames_ == 0 || frames_ == 0) return;
  gain = Finite(gain, 0.0f);
  if (channels_ == other.channels_) {
    // Straight runs of samples; at most a few segments when wrapping.
    const std::size_t ch = static_cast<std::size_t>(channels_);
    std::size_t pos = wrap ? startFrame % frames_ : startFrame;
    std::size_t done = 0;
    // The pos test also covers a start past the end when not wrapping: nothing is mixed.
    while (done < other.frames_ && pos < frames_) {
      std::size_t n = std::min(other.frames_ - done, frames_ - pos);
      float* d = data_.data() + pos * ch;
      const float* s = other.data_.data() + done * ch;
      for (std::size_t i = 0; i < n * ch; ++i) d[i] += s[i] * gain;
      done += n;
      if (!wrap) break;
      pos = 0;
    }
    return;
  }
  // Channel counts differ from here on, so each frame is converted on its own.
  for (std::size_t f = 0; f < other.frames_; ++f) {
    std::size_t pos = startFrame + f;
    if (pos >= frames_) {
      if (!wrap) break;
      pos %= frames_;
    }
    if (channels_ == 2) {
      float v = other.At(f, 0) * gain;
      At(pos, 0) += v;
      At(pos, 1) += v;
    } else {
      At(pos, 0) += 0.5f * (other.At(f, 0) + other.At(f, 1)) * gain;
    }
  }
}

// Walks back from the last frame and stops at the first one with a channel above the threshold. A
// NaN sample fails the comparison and counts as loud, so trimming stops there. A fully quiet
// buffer shrinks to zero frames.
void AudioBuffer::TrimTail(float threshold) {
  threshold = std::fabs(Finite(threshold, 0.0f));
  std::size_t keep = frames_;
  while (keep > 0) {
    bool quiet = true;
    for (int c = 0; c < channels_; ++c) quiet = quiet && std::fabs(At(keep - 1, c)) <= threshold;
    if (!quiet) break;
    --keep;
  }
  Resize(keep);
}

void AudioBuffer::ApplyGain(float gain) {
  gain = Finite(gain, 0.0f);
  for (float& v : data_) v *= gain;
}

float AudioBuffer::Peak() const {
  float peak = 0.0f;
  for (float v : data_) {
    float a = std::fabs(v);
    // NaN compares false and is skipped; an infinity is not a level anyone can normalise to.
    if (a > peak && a <= 3.0e38f) peak = a;
  }
  return peak;
}

void AudioBuffer::Normalize(float peak) {
  float current = Peak();
  // Near-silence is left alone; dividing by such a small peak would blow noise up to full level.
  if (current <= 1e-9f) return;
  ApplyGain(Finite(peak, 1.0f) / current);
}

// Dividing by tanh(drive) maps an input of 1 to 1: with drive 2, a sample of 0.5 becomes 0.762 /
// 0.964, about 0.79. Inputs beyond full scale would land slightly above 1, hence the clamp. A
// drive of 0.01 or less leaves the buffer untouched.
void AudioBuffer::Distort(float drive) {
  drive = Finite(drive, 1.0f);
  if (drive <= 0.01f) return;
  float norm = 1.0f / std::tanh(drive);
  for (float& v : data_) v = std::clamp(std::tanh(drive * v) * norm, -1.0f, 1.0f);
}

void AudioBuffer::Clip(float limit) {
  // std::clamp requires its low bound not to exceed the high one, so the limit is made finite and
  // non-negative first.
  limit = std::fabs(Finite(limit, 1.0f));
  for (float& v : data_) v = std::clamp(v, -limit, limit);
}

void AudioBuffer::ApplyFilter(const Filter& filter, bool circular) {
  if (frames_ == 0 || filter.type() == FilterType::None) return;
  for (int c = 0; c < channels_; ++c) {
    // Each channel runs its own reset copy, so filter state does not leak from left to right and
    // the caller's filter is not changed.
    Filter f = filter;
    f.Reset();
    // A warm-up pass over the loop leaves the filter in the state it has when the loop repeats.
    if (circular) {
      for (std::size_t i = 0; i < frames_; ++i) f.Process(At(i, c));
    }
    for (std::size_t i = 0; i < frames_; ++i) At(i, c) = f.Process(At(i, c));
  }
}

void AudioBuffer::Echo(float delaySeconds, float feedback, float wet, bool circular) {
  std::size_t delay = SecondsToFrames(delaySeconds);
  // Feedback stays below 1 so that each repeat is quieter than the last.
  feedback = std::clamp(Finite(feedback, 0.0f), 0.0f, 0.95f);
  wet = Finite(wet, 0.0f);
  if (delay == 0 || frames_ == 0 || wet == 0.0f) return;
  const std::size_t period = frames_;
  if (!circular) {
    // Enough tail for the repeats to fall below -60 dB.
    int repeats = feedback > 0.0f ? static_cast<int>(std::ceil(std::log(0.001f) / std::log(feedback))) : 1;
    repeats = std::clamp(repeats, 1, 64);
    Resize(frames_ + delay * static_cast<std::size_t>(repeats));
  }
  const std::size_t n = frames_;
  std::vector<float> line(n);
  // line[i] = input[i] + feedback * line[i - delay]; the echo heard at i is line[i - delay].
  int passes = 1;
  if (circular && feedback > 0.0f) {
    double loopsPerRepeat = static_cast<double>(delay) / static_cast<double>(period);
    double repeatsNeeded = std::log(1e-4) / std::log(static_cast<double>(feedback));
    // Each pass is one trip round the loop. With feedback 0.5 and a delay of a quarter loop, 13.3
    // repeats take 3.3 loops, rounded up to 4, plus the first pass: 5.
    passes = 1 + std::clamp(static_cast<int>(std::ceil(repeatsNeeded * loopsPerRepeat)), 1, 8);
  }
  for (int c = 0; c < channels_; ++c) {
    std::fill(line.begin(), line.end(), 0.0f);
    const float* in = data_.data() + c;
    const std::size_t ch = static_cast<std::size_t>(channels_);
    // Within one period the delay reaches back `d` frames, wrapping to the previous pass.
    const std::size_t d = circular ? delay % n : delay;
    const std::size_t head = std::min(d, n);
    for (int pass = 0; pass < passes; ++pass) {
      for (std::size_t i = 0; i < head; ++i) {
        // Slot i + n - d lies ahead of i, so it still holds the previous pass's value, or zero on
        // the first pass.
        float back = circular ? line[i + n - d] : 0.0f;
        line[i] = in[i * ch] + feedback * back;
      }
      for (std::size_t i = head; i < n; ++i) line[i] = in[i * ch] + feedback * line[i - d];
    }
    // Same samples as `in`. The wet signal is added only after every pass is done, otherwise later
    // passes would take the echo as input.
    float* io = data_.data() + c;
    for (std::size_t i = 0; i < head; ++i) {
      if (circular) io[i * ch] += wet * line[i + n - d];
    }
    for (std::size_t i = head; i < n; ++i) io[i * ch] += wet * line[i - d];
  }
}

AudioClip AudioBuffer::ToClip(std::string name, bool loop) const {
  AudioClip clip;
  clip.name = std::move(name);
  clip.channels = channels_;
  clip.loop = loop;
  clip.samples.resize(data_.size());
  const float* __restrict in = data_.data();
  int16_t* __restrict out = clip.samples.data();
  for (std::size_t i = 0; i < data_.size(); ++i) {
    float v = in[i];
    // NaN fails both comparisons and lands on 0; infinities saturate.
    v = v >= -1.0f ? (v <= 1.0f ? v : 1.0f) : (v < -1.0f ? -1.0f : 0.0f);
    v *= 32767.0f;
    // The cast truncates toward zero, so half a step is added away from zero to round to nearest:
    // 0.5 scales to 16383.5 and becomes 16384.
    out[i] = static_cast<int16_t>(v + (v >= 0.0f ? 0.5f : -0.5f));
  }
  return clip;
}

}  // namespace engine::audio
