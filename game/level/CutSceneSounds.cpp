/*
 * Synthesises the cut scene's two sound effects in code. Each Make function mixes a few generators
 * into a mono buffer by adding samples at chosen start times, and Finish sets the peak level and
 * turns the buffer into a clip. The generators stop at the end of the buffer, so a late voice is
 * cut off rather than written past it. RegisterAll offers the makers to ClipLibrary by name, and
 * kEntries is the one table that both it and Names read.
 */
#include "game/level/CutSceneSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SynthRandom.h"

namespace game {

using engine::audio::AudioBuffer;
using engine::audio::AudioClip;
using engine::audio::ClipLibrary;
using engine::audio::SynthRandom;

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318531f;

// The voice number gives each noise layer of one sound its own seed; the same name and voice give
// the same seed again.
uint32_t Seed(std::string_view name, uint32_t voice) {
  return SynthRandom::Combine(SynthRandom::Hash(name), voice);
}

// Noise through a one-pole low-pass whose cutoff sweeps from `from` to `to` (0..1 smoothing),
// shaped by a rise and fall: air rushing past.
void Whoosh(AudioBuffer& buf, float start, float seconds, float from, float to, float gain, uint32_t seed) {
  SynthRandom r(seed);
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(seconds);
  float y = 0;
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    // Moves y a fraction of the way toward new noise. In MakeGrab the fraction goes from 0.05 to
    // 0.5 and is 0.275 halfway, so the noise gets brighter.
    y += (from + (to - from) * u) * (r.NextSigned() - y);
    // Half a sine period starts and ends at zero, which avoids clicks at the edges.
    buf.At(first + i, 0) += y * std::sin(3.14159265f * u) * gain;
  }
}

// Inharmonic partials with fast decays: struck metal.
void Clank(AudioBuffer& buf, float start, float gain) {
  static constexpr float kPartials[] = {310, 737, 1189, 1730};
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(0.5f);
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (std::size_t k = 0; k < std::size(kPartials); ++k) {
      // Higher partials are weaker and fade faster: the decay rates are 9, 15, 21 and 27 and the
      // weights 1, 1/2, 1/3 and 1/4. After 0.1 s the first is at about 41% of its start, the last
      // at about 7%.
      v += std::sin(kTwoPi * kPartials[k] * t) * std::exp(-t * (9.0f + 6.0f * static_cast<float>(k))) /
           static_cast<float>(k + 1);
    }
    buf.At(first + i, 0) += v * gain;
  }
}

// Bright noise with a slow fade: steam escaping.
void Hiss(AudioBuffer& buf, float start, float seconds, float gain, uint32_t seed) {
  SynthRandom r(seed);
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(seconds);
  float last = 0;
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    const float n = r.NextSigned();
    const float high = n - last;  // a first difference keeps the top of the spectrum
    last = n;
    // The rise is complete at u = 1/12, about 0.06 s into a 0.7 s hiss, and the linear fall
    // reaches silence at the end.
    buf.At(first + i, 0) += high * std::min(1.0f, u * 12) * (1 - u) * gain;
  }
}

// One voiced syllable gliding between two pitches.
void Syllable(AudioBuffer& buf, float start, float seconds, float from, float to, float gain) {
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(seconds);
  float phase = 0;
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    // Phase is accumulated in cycles, so a changing pitch bends the wave without jumps.
    phase += (from + (to - from) * u) / kRate;
    const float p = phase - std::floor(phase);
    // An equal mix of sawtooth and sine; at p = 0.25 it is -0.25 + 0.5 = 0.25.
    const float tone = 0.5f * (2 * p - 1) + 0.5f * std::sin(kTwoPi * p);
    buf.At(first + i, 0) += tone * std::min(1.0f, u * 20) * std::pow(1 - u, 1.3f) * gain;
  }
}

AudioClip Finish(AudioBuffer& buf, const char* name, float peak) {
  // Overlapping voices are summed without a limit, so the level is set here, after mixing and
  // before conversion.
  buf.Normalize(peak);
  return buf.ToClip(name, false);
}

AudioClip MakeGrab() {
  // Long enough for the last voice: the hiss starts at 0.2 s and runs for 0.7 s.
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.9f));
  Whoosh(buf, 0.0f, 0.2f, 0.05f, 0.5f, 0.8f, Seed(CutSceneSounds::kGrab, 1));
  Clank(buf, 0.17f, 0.9f);
  Clank(buf, 0.21f, 0.5f);
  Hiss(buf, 0.2f, 0.7f, 0.35f, Seed(CutSceneSounds::kGrab, 2));
  return Finish(buf, CutSceneSounds::kGrab, 0.75f);
}

AudioClip MakeChatter() {
  // The last syllable ends at 0.46 s, inside the buffer.
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.5f));
  Syllable(buf, 0.0f, 0.12f, 210, 240, 1);
  Syllable(buf, 0.15f, 0.1f, 250, 200, 0.9f);
  Syllable(buf, 0.28f, 0.18f, 230, 280, 1);
  return Finish(buf, CutSceneSounds::kChatter, 0.5f);
}

struct Entry {
  const char* name;
  AudioClip (*make)();
};

// A new sound needs a row here to be registered and listed by Names.
constexpr Entry kEntries[] = {{CutSceneSounds::kGrab, MakeGrab}, {CutSceneSounds::kChatter, MakeChatter}};

}  // namespace

void CutSceneSounds::RegisterAll() {
  for (const Entry& e : kEntries) {
    // A name already registered keeps its clip, so calling this again changes nothing.
    if (!ClipLibrary::IsRegistered(e.name)) ClipLibrary::Register(e.name, e.make);
  }
}

const std::vector<std::string>& CutSceneSounds::Names() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : kEntries) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

}  // namespace game
