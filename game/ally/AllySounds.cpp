/*
 * Builds short mono clips from code instead of loading recordings. Each Make function sizes a
 * buffer, adds Voice, Noise and Ring layers into it at chosen start times, then hands it to Finish
 * for levelling and conversion. The layers add to what is already in the buffer, so they may
 * overlap and their order does not matter. One table pairs each clip name with its maker, and both
 * RegisterAll and Names read it.
 */
#include "game/ally/AllySounds.h"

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

// One voiced syllable: a buzzy tone gliding from `from` to `to` Hz with a quick attack and a
// smooth release, a little vibrato so it reads as a voice rather than a beep.
void Voice(AudioBuffer& buf, float start, float seconds, float from, float to, float gain) {
  // Times become frame numbers here; the loop also stops at the buffer's end, so a layer that runs
  // too long is cut short rather than written past it.
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(seconds);
  float phase = 0;
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    // The glide is geometric, so equal times cover equal musical intervals: from 420 to 620 Hz,
    // the halfway pitch is about 510, not 520. The vibrato swings 2% either way, six times a
    // second whatever the length, because u * seconds is the elapsed time.
    const float hz = from * std::pow(to / from, u) * (1 + 0.02f * std::sin(kTwoPi * 6 * u * seconds));
    // Phase is summed frame by frame because the pitch keeps moving; working it out from time and
    // the current pitch alone would bend the glide.
    phase += hz / kRate;
    const float p = phase - std::floor(phase);
    // A bright saw softened by a sine: formant-like without a filter.
    const float tone = 0.55f * (2 * p - 1) + 0.45f * std::sin(kTwoPi * p);
    // The attack takes the first 4% of the syllable, about 11 ms of a 0.28 s one, and the release
    // reaches zero at the end, so neither edge clicks.
    const float env = std::min(1.0f, u * 25) * std::pow(1 - u, 1.5f);
    buf.At(first + i, 0) += tone * env * gain;
  }
}

// A noise burst with an exponential decay, low-passed by a one-pole filter.
void Noise(AudioBuffer& buf, float start, float seconds, float decay, float smooth, float gain,
           uint32_t seed) {
  SynthRandom r(seed);
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(seconds);
  float y = 0;
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A smaller smooth follows the noise more slowly and sounds duller: the footfalls use 0.12,
    // the gun shot 0.55.
    y += smooth * (r.NextSigned() - y);
    // Decay is a rate per second: at 60, a 0.08 s footfall has faded to under 1% by its end.
    buf.At(first + i, 0) += y * std::exp(-t * decay) * gain;
  }
}

// A decaying sine (a struck bar ringing).
void Ring(AudioBuffer& buf, float start, float seconds, float hz, float decay, float gain) {
  const std::size_t first = AudioBuffer::SecondsToFrames(start);
  const std::size_t count = AudioBuffer::SecondsToFrames(seconds);
  for (std::size_t i = 0; i < count && first + i < buf.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    buf.At(first + i, 0) += std::sin(kTwoPi * hz * t) * std::exp(-t * decay) * gain;
  }
}

// Mixes the clip's name with a layer number, so bursts within one clip get different seeds while
// the same burst gets the same seed on every run.
uint32_t Seed(std::string_view name, uint32_t voice) {
  return SynthRandom::Combine(SynthRandom::Hash(name), voice);
}

// Levelling comes after all layers are summed, so the gains passed to them only set their balance
// within the clip; peak sets the loudness between clips.
AudioClip Finish(AudioBuffer& buf, const char* name, float peak) {
  buf.Normalize(peak);
  return buf.ToClip(name, false);
}

AudioClip MakeHelp() {
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.75));
  Voice(buf, 0.0f, 0.28f, 420, 620, 1);
  Voice(buf, 0.34f, 0.38f, 460, 720, 1);
  return Finish(buf, AllySounds::kHelp, 0.6f);
}

AudioClip MakeScare() {
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.4));
  Voice(buf, 0.0f, 0.38f, 900, 380, 1);
  Noise(buf, 0.0f, 0.2f, 18, 0.4f, 0.15f, Seed(AllySounds::kScare, 1));
  return Finish(buf, AllySounds::kScare, 0.55f);
}

AudioClip MakeRun() {
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.8));
  // Steps start every 0.13 s, the last at 0.65 s and over by 0.73 s, inside the 0.8 s buffer. Each
  // has its own seed, so no two are the same noise.
  for (int i = 0; i < 6; ++i)
    Noise(buf, 0.13f * static_cast<float>(i), 0.08f, 60, 0.12f, 1,
          Seed(AllySounds::kRun, static_cast<uint32_t>(i)));
  Voice(buf, 0.05f, 0.5f, 700, 560, 0.35f);
  return Finish(buf, AllySounds::kRun, 0.5f);
}

AudioClip MakeWin() {
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.7));
  Voice(buf, 0.0f, 0.22f, 380, 520, 1);
  // Starts 0.02 s before the first syllable ends, so the two run together as one whoop.
  Voice(buf, 0.2f, 0.48f, 520, 980, 1);
  return Finish(buf, AllySounds::kWin, 0.6f);
}

AudioClip MakeShot() {
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.12));
  Noise(buf, 0.0f, 0.12f, 45, 0.55f, 1, Seed(AllySounds::kShot, 1));
  Ring(buf, 0.0f, 0.06f, 190, 60, 0.6f);
  return Finish(buf, AllySounds::kShot, 0.45f);
}

AudioClip MakeCageBreak() {
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.9));
  Noise(buf, 0.0f, 0.5f, 9, 0.35f, 1, Seed(AllySounds::kCageBreak, 1));
  // Bars of a few lengths ringing out as they spring loose.
  Ring(buf, 0.0f, 0.9f, 613, 6, 0.45f);
  // The three pitches are not whole multiples of each other, which makes the ring metallic rather
  // than a musical note; the higher bars also die away faster.
  Ring(buf, 0.03f, 0.8f, 947, 8, 0.35f);
  Ring(buf, 0.07f, 0.7f, 1371, 11, 0.25f);
  return Finish(buf, AllySounds::kCageBreak, 0.7f);
}

struct Entry {
  const char* name;
  AudioClip (*make)();
};

// A new sound needs its name and maker here, or it is neither registered nor listed by Names.
constexpr Entry kEntries[] = {
    {AllySounds::kHelp, MakeHelp}, {AllySounds::kScare, MakeScare}, {AllySounds::kRun, MakeRun},
    {AllySounds::kWin, MakeWin},   {AllySounds::kShot, MakeShot},   {AllySounds::kCageBreak, MakeCageBreak},
};

}  // namespace

void AllySounds::RegisterAll() {
  for (const Entry& e : kEntries) {
    // Hands over the maker function, not finished samples. The check makes a second call harmless.
    if (!ClipLibrary::IsRegistered(e.name)) ClipLibrary::Register(e.name, e.make);
  }
}

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<std::string>& AllySounds::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : kEntries) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

}  // namespace game
