#include "game/core/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Filter.h"
#include "engine/audio/Instrument.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/PitchSweep.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SynthRandom.h"

namespace game {

using engine::audio::AudioBuffer;
using engine::audio::AudioClip;
using engine::audio::ClipLibrary;
using engine::audio::Envelope;
using engine::audio::Filter;
using engine::audio::Instrument;
using engine::audio::Oscillator;
using engine::audio::PitchSweep;
using engine::audio::Sequencer;
using engine::audio::SweepCurve;
using engine::audio::SynthRandom;
using engine::audio::Waveform;

namespace {

// ---------------------------------------------------------------------------------------------
// Building blocks for effects: mono float signals, frequency tracks, envelopes, a sweepable
// filter. Everything runs on whole buffers so a clip costs a few passes over its samples.

using Sig = std::vector<float>;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kPi = 3.14159265f;

std::size_t Frames(double seconds) {
  return AudioBuffer::SecondsToFrames(seconds);
}

uint32_t Seed(std::string_view name, uint32_t voice) {
  return SynthRandom::Combine(SynthRandom::Hash(name), voice);
}

float Hz(float midi) {
  return Instrument::MidiToHz(midi);
}

// A frequency (or any positive value) over time through (seconds, value) points, interpolated
// geometrically so pitch glides sound even; held after the last point.
Sig Track(std::size_t n, std::initializer_list<std::pair<float, float>> points) {
  Sig out(n, points.size() ? points.begin()->second : 0.0f);
  if (points.size() < 2) return out;
  auto it = points.begin();
  auto prev = *it++;
  std::size_t at = 0;
  for (; it != points.end(); ++it) {
    auto next = *it;
    std::size_t end = std::min(n, Frames(next.first));
    std::size_t start = std::min(n, Frames(prev.first));
    float span = static_cast<float>(std::max<std::size_t>(1, end - start));
    float ratio = next.second / prev.second;
    for (; at < end; ++at) {
      float x = std::max(0.0f, static_cast<float>(at) - static_cast<float>(start)) / span;
      out[at] = prev.second * std::pow(ratio, x);
    }
    prev = next;
  }
  for (; at < n; ++at) out[at] = prev.second;
  return out;
}

Sig Glide(std::size_t n, float fromHz, float toHz, float seconds,
          SweepCurve curve = SweepCurve::Exponential) {
  Sig hz(n);
  PitchSweep::Stepper(PitchSweep(fromHz, toHz, seconds, curve)).Fill(hz.data(), n);
  return hz;
}

// Periodic pitch wobble: `cents` deep at `rateHz`.
void Vibrato(Sig& hz, float rateHz, float cents, float phase = 0.0f) {
  const float depth = cents * (0.6931472f / 1200.0f);
  const float step = rateHz / kRate;
  float p = phase;
  for (float& f : hz) {
    f *= 1.0f + depth * Oscillator::Sine(p);
    p += step;
    if (p >= 1.0f) p -= 1.0f;
  }
}

void AddWave(Sig& out, Waveform wave, const Sig& hz, float gain, uint32_t seed, float duty = 0.5f) {
  Oscillator osc(wave, seed);
  osc.SetDuty(duty);
  osc.Render(out.data(), std::min(out.size(), hz.size()), hz.data(), 0.0f, 1.0f, gain);
}

void AddWave(Sig& out, Waveform wave, float hz, float gain, uint32_t seed, float duty = 0.5f) {
  Oscillator osc(wave, seed);
  osc.SetDuty(duty);
  osc.Render(out.data(), out.size(), nullptr, hz, 1.0f, gain);
}

Sig Noise(std::size_t n, uint32_t seed, bool pink = false) {
  Sig s(n, 0.0f);
  Oscillator osc(pink ? Waveform::PinkNoise : Waveform::WhiteNoise, seed);
  osc.Render(s.data(), n, nullptr, 0.0f, 1.0f, 1.0f);
  return s;
}

// Linear attack, then exponential decay with time constant `decay` seconds.
void Shape(Sig& s, float attack, float decay, std::size_t start = 0) {
  const std::size_t a = Frames(attack);
  const float k = std::exp(-1.0f / (std::max(decay, 1e-4f) * kRate));
  float level = 1.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i < start) {
      s[i] = 0.0f;
      continue;
    }
    std::size_t t = i - start;
    if (t < a) {
      s[i] *= static_cast<float>(t) / static_cast<float>(a);
    } else {
      s[i] *= level;
      level *= k;
    }
  }
}

// Attack, hold at full level, then a smooth release to exactly 0 by the end of the signal.
void Gate(Sig& s, float attack, float releaseSeconds) {
  const std::size_t n = s.size();
  const std::size_t a = std::min(n, Frames(attack));
  const std::size_t r = std::min(n - a, Frames(releaseSeconds));
  for (std::size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(a);
  for (std::size_t i = 0; i < r; ++i) {
    float x = static_cast<float>(r - i) / static_cast<float>(r);
    s[n - r + i] *= x * x;
  }
}

void Mul(Sig& s, const Sig& by) {
  for (std::size_t i = 0; i < std::min(s.size(), by.size()); ++i) s[i] *= by[i];
}

void Add(Sig& out, const Sig& in, std::size_t start = 0, float gain = 1.0f, bool wrap = false) {
  if (out.empty()) return;
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out[at] += in[i] * gain;
  }
}

void Drive(Sig& s, float drive) {
  const float norm = 1.0f / std::tanh(drive);
  for (float& v : s) v = std::tanh(drive * v) * norm;
}

void Apply(Sig& s, Filter filter) {
  filter.Reset();
  filter.ProcessBlock(s.data(), s.size());
}

// Zero-delay state-variable filter whose cutoff may move every sample (coefficients are refreshed
// every 16 samples, far below what the ear follows). Band is normalised to 0 dB at the centre.
enum class Svf { Low, Band, High };

void SvfApply(Sig& s, Svf mode, const Sig& cutoff, float q, bool circular = false) {
  const float k = 1.0f / std::max(q, 0.1f);
  float ic1 = 0.0f, ic2 = 0.0f;
  float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
  auto run = [&](bool write) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if ((i & 15) == 0) {
        float fc = std::clamp(cutoff[std::min(i, cutoff.size() - 1)], 20.0f, kRate * 0.45f);
        float g = std::tan(kPi * fc / kRate);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
      }
      float x = s[i];
      float v3 = x - ic2;
      float v1 = a1 * ic1 + a2 * v3;
      float v2 = ic2 + a2 * ic1 + a3 * v3;
      ic1 = 2.0f * v1 - ic1;
      ic2 = 2.0f * v2 - ic2;
      if (!write) continue;
      s[i] = mode == Svf::Low ? v2 : mode == Svf::Band ? k * v1 : x - k * v1 - v2;
    }
  };
  if (cutoff.empty()) return;
  // A loop is filtered in its steady state: a first pass leaves the state the end hands the start.
  if (circular) run(false);
  run(true);
}

void SvfApply(Sig& s, Svf mode, float cutoff, float q, bool circular = false) {
  SvfApply(s, mode, Sig(1, cutoff), q, circular);
}

// One sine partial: `gain`, decaying with time constant `decay`, from frame `start`.
void Partial(Sig& out, std::size_t start, float hz, float gain, float attack, float decay, uint32_t seed) {
  if (start >= out.size() || hz >= kRate * 0.45f) return;
  Sig p(out.size() - start, 0.0f);
  AddWave(p, Waveform::Sine, hz, 1.0f, seed);
  Shape(p, attack, decay);
  Add(out, p, start, gain);
}

// A noise burst through a band: a tick, crack or scrape depending on the band and decay.
void Burst(Sig& out, std::size_t start, float centreHz, float q, float gain, float attack, float decay,
           uint32_t seed) {
  if (start >= out.size()) return;
  std::size_t n = std::min(out.size() - start, Frames(attack + decay * 7.0f));
  Sig b = Noise(n, seed);
  Apply(b, Filter::BandPass(centreHz, q));
  Shape(b, attack, decay);
  Add(out, b, start, gain);
}

// A low sine thump that drops in pitch, saturated so small speakers still hear its harmonics.
void Thump(Sig& out, std::size_t start, float fromHz, float toHz, float dropSeconds, float decay, float gain,
           float drive, uint32_t seed) {
  if (start >= out.size()) return;
  std::size_t n = std::min(out.size() - start, Frames(decay * 7.0f + 0.005f));
  Sig t(n, 0.0f);
  AddWave(t, Waveform::Sine, Glide(n, fromHz, toHz, dropSeconds), 1.0f, seed);
  Shape(t, 0.001f, decay);
  if (drive > 0.0f) Drive(t, drive);
  Add(out, t, start, gain);
}

void FadeEnd(float* samples, std::size_t count, int channels, float seconds) {
  const std::size_t frames = count / static_cast<std::size_t>(channels);
  const std::size_t f = std::min(frames, Frames(seconds));
  for (std::size_t i = 0; i < f; ++i) {
    float g = static_cast<float>(f - i) / static_cast<float>(f + 1);
    for (int c = 0; c < channels; ++c)
      samples[(frames - f + i) * static_cast<std::size_t>(channels) + c] *= g;
  }
}

// Level, cut the inaudible tail so a channel is not held through silence, and end on zero.
AudioClip Seal(AudioBuffer& buf, const char* name, float peak) {
  buf.Normalize(peak);
  buf.TrimTail(0.0008f);
  FadeEnd(buf.data().data(), buf.data().size(), buf.channels(), 0.003f);
  return buf.ToClip(name, false);
}

AudioClip Finish(Sig& s, const char* name, float peak, float fadeSeconds = 0.004f) {
  // A short fade guarantees the end sits at zero even where a tail was cut.
  FadeEnd(s.data(), s.size(), 1, fadeSeconds);
  AudioBuffer buf(1, s.size());
  buf.data() = s;
  return Seal(buf, name, peak);
}

AudioClip FinishWithEcho(Sig& s, const char* name, float peak, float delay, float feedback, float wet) {
  FadeEnd(s.data(), s.size(), 1, 0.01f);  // before the echo, or it would repeat a cut
  AudioBuffer buf(1, s.size());
  buf.data() = s;
  buf.Echo(delay, feedback, wet, false);
  return Seal(buf, name, peak);
}

// A seamless loop: the end runs straight into the start.
AudioClip FinishLoop(const Sig& s, const char* name, float peak) {
  AudioBuffer buf(1, s.size());
  buf.data() = s;
  buf.Normalize(peak);
  return buf.ToClip(name, true);
}

// ---------------------------------------------------------------------------------------------
// Interface.

AudioClip MakeTap() {
  const char* name = GameSounds::kTap;
  Sig s(Frames(0.04), 0.0f);
  // A soft woody tick: a quick falling sine with a breath of band-passed noise on its front.
  Sig body(s.size(), 0.0f);
  AddWave(body, Waveform::Sine, Glide(s.size(), 2100.0f, 1200.0f, 0.015f), 1.0f, Seed(name, 1));
  Shape(body, 0.0006f, 0.007f);
  Add(s, body);
  Burst(s, 0, 3000.0f, 1.2f, 0.5f, 0.0003f, 0.0025f, Seed(name, 2));
  return Finish(s, name, 0.5f);
}

AudioClip MakeBackClick() {
  const char* name = GameSounds::kBackClick;
  Sig s(Frames(0.12), 0.0f);
  // Two lower clicks, the second lower still: reads as "going back".
  const std::array<std::pair<float, float>, 2> clicks = {{{1250.0f, 0.0f}, {820.0f, 0.048f}}};
  uint32_t v = 1;
  for (auto [hz, at] : clicks) {
    std::size_t start = Frames(at);
    Sig c(s.size() - start, 0.0f);
    AddWave(c, Waveform::Triangle, Glide(c.size(), hz * 1.5f, hz, 0.012f), 1.0f, Seed(name, v++));
    Shape(c, 0.0006f, 0.011f);
    Add(s, c, start, at > 0.0f ? 0.85f : 1.0f);
    Burst(s, start, hz * 2.0f, 1.0f, 0.35f, 0.0003f, 0.003f, Seed(name, v++));
  }
  return Finish(s, name, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Coins and gems.

// Two quick bright bell notes rising: the short first one, then the ringing second.
AudioClip MakeCoin(const char* name, float firstMidi, float secondMidi, float gapSeconds) {
  Sig s(Frames(0.55), 0.0f);
  uint32_t v = 1;
  const std::array<std::tuple<float, std::size_t, float>, 2> notes = {
      {{firstMidi, 0, 0.05f}, {secondMidi, Frames(gapSeconds), 0.16f}}};
  for (auto [midi, start, decay] : notes) {
    float f = Hz(midi);
    Partial(s, start, f, 1.0f, 0.001f, decay, Seed(name, v++));
    Partial(s, start, f * 2.0f, 0.35f, 0.001f, decay * 0.6f, Seed(name, v++));
    Partial(s, start, f * 3.0f, 0.12f, 0.001f, decay * 0.4f, Seed(name, v++));
    Partial(s, start, f * 4.16f, 0.08f, 0.0005f, decay * 0.25f, Seed(name, v++));
    // A little square edge gives the arcade brightness of a coin.
    Sig edge(s.size() - start, 0.0f);
    AddWave(edge, Waveform::Square, f, 0.18f, Seed(name, v++));
    Apply(edge, Filter::LowPass(7000.0f));
    Shape(edge, 0.001f, decay * 0.5f);
    Add(s, edge, start);
  }
  return FinishWithEcho(s, name, 0.7f, 0.075f, 0.2f, 0.15f);
}

// A glassy rising arpeggio: soft sine partials with slightly detuned twins that beat into a
// shimmer, a hiss of sparkle and a short echo.
AudioClip MakeGem(const char* name, std::initializer_list<float> midis, float stepSeconds) {
  Sig s(Frames(1.0), 0.0f);
  uint32_t v = 1;
  std::size_t i = 0;
  for (float midi : midis) {
    std::size_t start = Frames(stepSeconds * static_cast<float>(i));
    float f = Hz(midi);
    float decay = 0.09f + 0.04f * static_cast<float>(i);  // the top note rings longest
    Partial(s, start, f, 0.6f, 0.002f, decay, Seed(name, v++));
    Partial(s, start, f * 1.0045f, 0.45f, 0.002f, decay, Seed(name, v++));
    Partial(s, start, f * 2.0f, 0.22f, 0.001f, decay * 0.6f, Seed(name, v++));
    Partial(s, start, f * 3.01f, 0.1f, 0.001f, decay * 0.35f, Seed(name, v++));
    ++i;
  }
  Sig sparkle = Noise(s.size(), Seed(name, 99));
  SvfApply(sparkle, Svf::Band, 9000.0f, 2.0f);
  Shape(sparkle, 0.03f, 0.12f);
  Add(s, sparkle, Frames(stepSeconds), 0.06f);
  // A gentle tremolo on the ringing notes.
  for (std::size_t k = 0; k < s.size(); ++k)
    s[k] *= 1.0f - 0.18f * (0.5f + 0.5f * Oscillator::Sine(14.0f * static_cast<float>(k) / kRate));
  return FinishWithEcho(s, name, 0.62f, 0.09f, 0.35f, 0.28f);
}

// ---------------------------------------------------------------------------------------------
// Hits.

AudioClip MakeMainHit1() {
  // The hero takes a blow: a heavy low thump under a short noise crack.
  const char* name = GameSounds::kMainHit1;
  Sig s(Frames(0.4), 0.0f);
  Thump(s, 0, 170.0f, 48.0f, 0.11f, 0.085f, 1.0f, 2.5f, Seed(name, 1));
  Thump(s, 0, 340.0f, 95.0f, 0.05f, 0.035f, 0.35f, 1.5f, Seed(name, 2));
  Burst(s, 0, 2400.0f, 0.7f, 0.8f, 0.0004f, 0.014f, Seed(name, 3));
  Burst(s, Frames(0.003), 900.0f, 1.0f, 0.4f, 0.001f, 0.03f, Seed(name, 4));
  return Finish(s, name, 0.9f);
}

AudioClip MakeMainHit2() {
  // A bullet hits a body: short and punchy, made to repeat often without tiring the ear.
  const char* name = GameSounds::kMainHit2;
  Sig s(Frames(0.16), 0.0f);
  Thump(s, 0, 280.0f, 110.0f, 0.04f, 0.035f, 0.9f, 1.6f, Seed(name, 1));
  Burst(s, 0, 1900.0f, 0.9f, 0.7f, 0.0004f, 0.015f, Seed(name, 2));
  Burst(s, Frames(0.004), 700.0f, 1.5f, 0.4f, 0.001f, 0.02f, Seed(name, 3));
  return Finish(s, name, 0.72f);
}

AudioClip MakeHitObjectDestroy() {
  // Something breaks apart: a thud, a falling crunch of noise and scattered debris ticks.
  const char* name = GameSounds::kHitObjectDestroy;
  Sig s(Frames(0.5), 0.0f);
  Thump(s, 0, 150.0f, 60.0f, 0.07f, 0.07f, 0.8f, 2.0f, Seed(name, 1));
  Sig crunch = Noise(s.size(), Seed(name, 2));
  SvfApply(crunch, Svf::Low, Track(s.size(), {{0.0f, 4500.0f}, {0.25f, 500.0f}}), 0.9f);
  Shape(crunch, 0.001f, 0.07f);
  Add(s, crunch, 0, 0.8f);
  SynthRandom r(Seed(name, 3));
  for (uint32_t k = 0; k < 7; ++k) {
    float at = 0.02f + 0.3f * r.NextFloat() * r.NextFloat();
    Burst(s, Frames(at), 1100.0f + 2400.0f * r.NextFloat(), 3.0f, 0.35f + 0.3f * r.NextFloat(), 0.0003f,
          0.006f, Seed(name, 10 + k));
  }
  return Finish(s, name, 0.82f);
}

AudioClip MakeHitObjectNotDestroy() {
  // A shot glances off something hard: a short metallic clink of inharmonic partials.
  const char* name = GameSounds::kHitObjectNotDestroy;
  Sig s(Frames(0.32), 0.0f);
  const float f = 1240.0f;
  Partial(s, 0, f, 1.0f, 0.0005f, 0.06f, Seed(name, 1));
  Partial(s, 0, f * 2.76f, 0.55f, 0.0005f, 0.04f, Seed(name, 2));
  Partial(s, 0, f * 5.4f, 0.3f, 0.0003f, 0.025f, Seed(name, 3));
  Partial(s, 0, f * 1.51f, 0.25f, 0.0005f, 0.08f, Seed(name, 4));
  Burst(s, 0, 5000.0f, 1.0f, 0.6f, 0.0002f, 0.003f, Seed(name, 5));
  return Finish(s, name, 0.6f);
}

AudioClip MakeScream() {
  // A voice: two buzzing saws (the glottis) through moving vowel formants, pitch flying up and
  // falling away, with breath noise and a little rasp.
  const char* name = GameSounds::kScream;
  const float seconds = 0.8f;
  const std::size_t n = Frames(seconds);
  Sig pitch = Track(n, {{0.0f, 260.0f}, {0.1f, 540.0f}, {0.45f, 480.0f}, {0.8f, 230.0f}});
  Vibrato(pitch, 6.5f, 35.0f);
  Sig jitter = Noise(n, Seed(name, 1));
  SvfApply(jitter, Svf::Low, 18.0f, 0.7f);
  for (std::size_t i = 0; i < n; ++i) pitch[i] *= 1.0f + 0.6f * jitter[i];
  Sig source(n, 0.0f);
  AddWave(source, Waveform::Saw, pitch, 0.7f, Seed(name, 2));
  Sig twin = pitch;
  for (float& f : twin) f *= 1.006f;
  AddWave(source, Waveform::Saw, twin, 0.5f, Seed(name, 3));
  Sig breath = Noise(n, Seed(name, 4));
  Add(source, breath, 0, 0.18f);

  // Formants move from an open "ah" to a brighter "ae" and back.
  struct Formant {
    std::pair<float, float> from, peak, to;
    float q, gain;
  };
  const std::array<Formant, 4> formants = {{
      {{0.0f, 700.0f}, {0.12f, 900.0f}, {0.8f, 620.0f}, 6.0f, 1.0f},
      {{0.0f, 1150.0f}, {0.12f, 1500.0f}, {0.8f, 1050.0f}, 8.0f, 0.7f},
      {{0.0f, 2500.0f}, {0.12f, 2700.0f}, {0.8f, 2450.0f}, 10.0f, 0.4f},
      {{0.0f, 3300.0f}, {0.12f, 3600.0f}, {0.8f, 3200.0f}, 10.0f, 0.22f},
  }};
  Sig s(n, 0.0f);
  for (const Formant& fm : formants) {
    Sig band = source;
    SvfApply(band, Svf::Band, Track(n, {fm.from, fm.peak, fm.to}), fm.q);
    Add(s, band, 0, fm.gain);
  }
  Drive(s, 1.8f);
  Gate(s, 0.03f, 0.3f);
  return Finish(s, name, 0.85f);
}

// ---------------------------------------------------------------------------------------------
// Guns.

// A gunshot: a crack of noise, a body of low-passed noise and a thump, saturated together.
struct ShotRecipe {
  float seconds, crackHz, crackDecay, bodyCutoff, bodyDecay, thumpFrom, thumpTo, thumpDecay, drive;
};

Sig Shot(const char* name, const ShotRecipe& r) {
  Sig s(Frames(r.seconds), 0.0f);
  Burst(s, 0, r.crackHz, 0.8f, 0.9f, 0.0002f, r.crackDecay, Seed(name, 1));
  Sig body = Noise(s.size(), Seed(name, 2));
  SvfApply(body, Svf::Low,
           Track(s.size(), {{0.0f, r.bodyCutoff}, {r.bodyDecay * 3.0f, r.bodyCutoff * 0.25f}}), 1.1f);
  Shape(body, 0.0005f, r.bodyDecay);
  Add(s, body, 0, 1.1f);
  Thump(s, 0, r.thumpFrom, r.thumpTo, r.thumpDecay, r.thumpDecay, 0.5f, 1.5f, Seed(name, 3));
  Drive(s, r.drive);
  return s;
}

AudioClip MakeShotRifle() {
  const char* name = GameSounds::kShotRifle;
  Sig s = Shot(name, {0.2f, 2600.0f, 0.008f, 3800.0f, 0.035f, 220.0f, 70.0f, 0.04f, 1.8f});
  return Finish(s, name, 0.78f);
}

AudioClip MakeShotSniper() {
  // The big one: a sharp supersonic crack, a long body and a tail that rings off the level.
  const char* name = GameSounds::kShotSniper;
  Sig s = Shot(name, {0.55f, 4200.0f, 0.006f, 5000.0f, 0.08f, 140.0f, 42.0f, 0.06f, 2.2f});
  Burst(s, 0, 7500.0f, 0.7f, 0.6f, 0.0001f, 0.003f, Seed(name, 9));
  return FinishWithEcho(s, name, 0.9f, 0.11f, 0.35f, 0.3f);
}

AudioClip MakeShotShotgun() {
  // A wide boom followed by the pump: a slide back and a slide forward.
  const char* name = GameSounds::kShotShotgun;
  Sig s = Shot(name, {0.75f, 1800.0f, 0.012f, 2600.0f, 0.1f, 110.0f, 45.0f, 0.07f, 2.0f});
  const std::array<std::pair<float, float>, 2> pump = {{{0.38f, 1500.0f}, {0.5f, 2200.0f}}};
  uint32_t v = 20;
  for (auto [at, hz] : pump) {
    Burst(s, Frames(at), hz, 2.5f, 0.35f, 0.001f, 0.012f, Seed(name, v++));
    Burst(s, Frames(at + 0.012f), hz * 2.2f, 4.0f, 0.25f, 0.0003f, 0.004f, Seed(name, v++));
  }
  return Finish(s, name, 0.9f);
}

AudioClip MakeShotGatling() {
  // Very short and tight: it fires many times a second.
  const char* name = GameSounds::kShotGatling;
  Sig s = Shot(name, {0.1f, 3000.0f, 0.005f, 4200.0f, 0.018f, 300.0f, 110.0f, 0.022f, 1.6f});
  return Finish(s, name, 0.62f, 0.008f);
}

AudioClip MakeShotSmg() {
  // Lighter and higher than the rifle, with almost no tail: it chatters.
  const char* name = GameSounds::kShotSmg;
  Sig s = Shot(name, {0.12f, 3600.0f, 0.005f, 5200.0f, 0.022f, 320.0f, 140.0f, 0.025f, 1.5f});
  return Finish(s, name, 0.6f, 0.006f);
}

AudioClip MakeShotPulse() {
  // An energy bolt: a square and a sine diving an octave and a half, over a bright fizz.
  const char* name = GameSounds::kShotPulse;
  const std::size_t n = Frames(0.22);
  Sig s(n, 0.0f);
  const Sig dive = Glide(n, 1900.0f, 520.0f, 0.16f);
  AddWave(s, Waveform::Square, dive, 0.45f, Seed(name, 1), 0.3f);
  AddWave(s, Waveform::Sine, dive, 0.8f, Seed(name, 2));
  Shape(s, 0.001f, 0.05f);
  Burst(s, 0, 6000.0f, 1.5f, 0.35f, 0.0002f, 0.01f, Seed(name, 3));
  Thump(s, 0, 260.0f, 90.0f, 0.05f, 0.03f, 0.5f, 1.2f, Seed(name, 4));
  SvfApply(s, Svf::Low, 8000.0f, 0.8f);
  return Finish(s, name, 0.7f);
}

AudioClip MakeBlastBigJoe() {
  // A cannon of fire: a deep dropping thump under a wide roar that rolls off.
  const char* name = GameSounds::kBlastBigJoe;
  Sig s = Shot(name, {0.6f, 1200.0f, 0.015f, 1800.0f, 0.12f, 95.0f, 32.0f, 0.1f, 2.4f});
  Sig roar = Noise(s.size(), Seed(name, 5), true);
  SvfApply(roar, Svf::Low, Track(s.size(), {{0.0f, 2400.0f}, {0.4f, 300.0f}}), 0.9f);
  Shape(roar, 0.004f, 0.12f);
  Add(s, roar, 0, 0.9f);
  return FinishWithEcho(s, name, 0.92f, 0.09f, 0.3f, 0.25f);
}

AudioClip MakeShotgunPump() {
  // The slide back, then forward: two clacks a beat apart.
  const char* name = GameSounds::kShotgunPump;
  Sig s(Frames(0.2), 0.0f);
  Burst(s, 0, 1400.0f, 2.5f, 0.45f, 0.001f, 0.014f, Seed(name, 1));
  Burst(s, Frames(0.01), 3100.0f, 4.0f, 0.3f, 0.0003f, 0.005f, Seed(name, 2));
  Burst(s, Frames(0.11), 2100.0f, 2.5f, 0.5f, 0.001f, 0.012f, Seed(name, 3));
  Burst(s, Frames(0.12), 4600.0f, 4.0f, 0.35f, 0.0003f, 0.004f, Seed(name, 4));
  return Finish(s, name, 0.55f);
}

AudioClip MakeLaserHum() {
  // One second of a charged beam; every partial and wobble makes whole cycles in the second, so
  // the loop repeats seamlessly.
  const char* name = GameSounds::kLaserHum;
  const std::size_t n = static_cast<std::size_t>(AudioClip::kSampleRate);
  Sig s(n, 0.0f);
  AddWave(s, Waveform::Saw, 110.0f, 0.5f, Seed(name, 1));
  AddWave(s, Waveform::Saw, 111.0f, 0.4f, Seed(name, 2));
  AddWave(s, Waveform::Square, 220.0f, 0.2f, Seed(name, 3), 0.3f);
  SvfApply(s, Svf::Low, 1600.0f, 2.5f, true);
  Sig whine(n, 0.0f);
  Sig whineHz(n, 1760.0f);
  Vibrato(whineHz, 6.0f, 25.0f);
  AddWave(whine, Waveform::Sine, whineHz, 0.16f, Seed(name, 4));
  Add(s, whine);
  Sig fizz = Noise(n, Seed(name, 5));
  SvfApply(fizz, Svf::Band, 5200.0f, 3.0f, true);
  Add(s, fizz, 0, 0.12f);
  for (std::size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    s[i] *= 0.82f + 0.18f * Oscillator::Sine(8.0f * t);
  }
  return FinishLoop(s, name, 0.6f);
}

AudioClip MakeFlame() {
  // A second of roaring fire: rumbling low-passed noise that breathes, with crackles.
  const char* name = GameSounds::kFlame;
  const std::size_t n = static_cast<std::size_t>(AudioClip::kSampleRate);
  Sig s = Noise(n, Seed(name, 1), true);
  SvfApply(s, Svf::Low, 900.0f, 0.8f, true);
  Sig hiss = Noise(n, Seed(name, 2));
  SvfApply(hiss, Svf::Band, 3200.0f, 0.9f, true);
  Add(s, hiss, 0, 0.15f);
  for (std::size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    s[i] *= 0.75f + 0.15f * Oscillator::Sine(3.0f * t) + 0.1f * Oscillator::Sine(7.0f * t + 0.3f);
  }
  SynthRandom r(Seed(name, 3));
  for (uint32_t k = 0; k < 14; ++k) {
    Sig pop(Frames(0.02), 0.0f);
    Burst(pop, 0, 1500.0f + 3000.0f * r.NextFloat(), 2.0f, 1.0f, 0.0002f, 0.002f, Seed(name, 10 + k));
    Add(s, pop, static_cast<std::size_t>(r.NextFloat() * static_cast<float>(n)), 0.3f + 0.4f * r.NextFloat(),
        true);
  }
  return FinishLoop(s, name, 0.6f);
}

AudioClip MakeElectricZap() {
  // A crackling arc: an inharmonic FM buzz switched on and off in ragged bursts.
  const char* name = GameSounds::kElectricZap;
  const std::size_t n = Frames(0.38);
  Sig s(n, 0.0f);
  Oscillator fm(Waveform::Fm, Seed(name, 1));
  fm.SetFm(3.7f, 6.0f);
  Sig hz = Glide(n, 180.0f, 90.0f, 0.35f);
  fm.Render(s.data(), n, hz.data(), 0.0f, 1.0f, 0.6f);
  AddWave(s, Waveform::Square, hz, 0.3f, Seed(name, 2), 0.2f);
  Sig sizzle = Noise(n, Seed(name, 3));
  SvfApply(sizzle, Svf::Band, 4500.0f, 0.9f);
  Add(s, sizzle, 0, 0.25f);
  // Ragged gating: runs of a few milliseconds on or almost off.
  SynthRandom r(Seed(name, 4));
  Sig gate(n, 0.0f);
  std::size_t at = 0;
  bool on = true;
  while (at < n) {
    std::size_t len = Frames(0.004 + 0.018 * r.NextFloat());
    float level = on ? 0.7f + 0.3f * r.NextFloat() : 0.08f;
    for (std::size_t i = at; i < std::min(n, at + len); ++i) gate[i] = level;
    at += len;
    on = !on || r.NextFloat() < 0.4f;
  }
  SvfApply(gate, Svf::Low, 400.0f, 0.7f);  // no hard steps: clicks would sound like a bug
  Mul(s, gate);
  Drive(s, 2.0f);
  SvfApply(s, Svf::Low, 7000.0f, 0.7f);
  Gate(s, 0.002f, 0.08f);
  return Finish(s, name, 0.75f);
}

AudioClip MakeRocketLaunch() {
  // Ignition thump, then a rising whoosh that flies away.
  const char* name = GameSounds::kRocketLaunch;
  const std::size_t n = Frames(1.0);
  Sig s(n, 0.0f);
  Thump(s, 0, 130.0f, 55.0f, 0.08f, 0.08f, 0.8f, 2.0f, Seed(name, 1));
  Sig whoosh = Noise(n, Seed(name, 2));
  SvfApply(whoosh, Svf::Band, Track(n, {{0.0f, 500.0f}, {0.6f, 2600.0f}, {1.0f, 1800.0f}}), 2.0f);
  Sig roar = Noise(n, Seed(name, 3), true);
  SvfApply(roar, Svf::Low, 700.0f, 0.8f);
  Add(whoosh, roar, 0, 0.6f);
  Sig tone(n, 0.0f);
  AddWave(tone, Waveform::Saw, Track(n, {{0.0f, 160.0f}, {0.7f, 420.0f}}), 0.12f, Seed(name, 4));
  SvfApply(tone, Svf::Low, 1200.0f, 0.7f);
  Add(whoosh, tone);
  Sig env = Track(n, {{0.0f, 0.05f}, {0.08f, 1.0f}, {0.45f, 0.8f}, {1.0f, 0.01f}});
  Mul(whoosh, env);
  Add(s, whoosh, 0, 0.9f);
  return Finish(s, name, 0.82f, 0.05f);
}

// An explosion: a pitched-down boom, a roar of noise whose brightness falls away, a crack on
// the front, rumble behind.
AudioClip MakeExplosion(const char* name, float seconds, float boomFrom, float boomDecay, float roarDecay,
                        float brightness, bool bigTail) {
  const std::size_t n = Frames(seconds);
  Sig s(n, 0.0f);
  Thump(s, 0, boomFrom, boomFrom * 0.33f, boomDecay, boomDecay, 1.0f, 3.0f, Seed(name, 1));
  Sig roar = Noise(n, Seed(name, 2));
  SvfApply(roar, Svf::Low, Track(n, {{0.0f, brightness}, {roarDecay * 2.5f, 250.0f}}), 1.0f);
  Shape(roar, 0.002f, roarDecay);
  Add(s, roar, 0, 1.1f);
  Burst(s, 0, 3000.0f, 0.7f, 0.6f, 0.0002f, 0.01f, Seed(name, 3));
  if (bigTail) {
    Sig rumble = Noise(n, Seed(name, 4), true);
    SvfApply(rumble, Svf::Low, 180.0f, 0.9f);
    Shape(rumble, 0.05f, 0.45f);
    Add(s, rumble, 0, 1.4f);
    SynthRandom r(Seed(name, 5));
    for (uint32_t k = 0; k < 6; ++k)
      Burst(s, Frames(0.08f + 0.5f * r.NextFloat()), 900.0f + 1500.0f * r.NextFloat(), 2.5f, 0.2f, 0.0005f,
            0.012f, Seed(name, 10 + k));
  }
  Drive(s, 1.6f);
  return Finish(s, name, bigTail ? 0.95f : 0.85f, 0.03f);
}

// ---------------------------------------------------------------------------------------------
// Enemies, pickups and the level.

AudioClip MakeEnemyHit() {
  // Wet squelch: noise through a resonant band that plunges, over a soft low blip.
  const char* name = GameSounds::kEnemyHit;
  const std::size_t n = Frames(0.18);
  Sig s(n, 0.0f);
  Sig wet = Noise(n, Seed(name, 1));
  SvfApply(wet, Svf::Band, Track(n, {{0.0f, 2200.0f}, {0.08f, 380.0f}}), 5.0f);
  Shape(wet, 0.001f, 0.035f);
  Add(s, wet, 0, 2.2f);
  Thump(s, 0, 320.0f, 130.0f, 0.05f, 0.025f, 0.35f, 1.2f, Seed(name, 2));
  return Finish(s, name, 0.7f);
}

AudioClip MakeEnemyDeath() {
  // A falling growl with a splat.
  const char* name = GameSounds::kEnemyDeath;
  const std::size_t n = Frames(0.6);
  Sig voice(n, 0.0f);
  Sig hz = Track(n, {{0.0f, 240.0f}, {0.5f, 70.0f}});
  Vibrato(hz, 22.0f, 60.0f);
  AddWave(voice, Waveform::Saw, hz, 0.7f, Seed(name, 1));
  AddWave(voice, Waveform::Square, hz, 0.3f, Seed(name, 2), 0.35f);
  SvfApply(voice, Svf::Band, Track(n, {{0.0f, 900.0f}, {0.5f, 380.0f}}), 2.5f);
  Drive(voice, 2.0f);
  Gate(voice, 0.01f, 0.2f);
  Sig s(n, 0.0f);
  Add(s, voice, 0, 0.8f);
  Sig splat = Noise(n, Seed(name, 3));
  SvfApply(splat, Svf::Band, Track(n, {{0.0f, 1800.0f}, {0.12f, 300.0f}}), 3.0f);
  Shape(splat, 0.001f, 0.05f);
  Add(s, splat, 0, 1.0f);
  Thump(s, 0, 200.0f, 70.0f, 0.06f, 0.06f, 0.5f, 1.5f, Seed(name, 4));
  return Finish(s, name, 0.78f);
}

AudioClip MakePickupExp() {
  // Two quick rising blips: a light "collect" that stays out of the coins' register.
  const char* name = GameSounds::kPickupExp;
  Sig s(Frames(0.22), 0.0f);
  const std::array<std::pair<float, float>, 2> blips = {{{0.0f, 880.0f}, {0.06f, 1320.0f}}};
  uint32_t v = 1;
  for (auto [at, hz] : blips) {
    std::size_t start = Frames(at);
    Sig b(s.size() - start, 0.0f);
    AddWave(b, Waveform::Triangle, Glide(b.size(), hz, hz * 1.5f, 0.05f), 1.0f, Seed(name, v++));
    AddWave(b, Waveform::Sine, Glide(b.size(), hz * 2.0f, hz * 3.0f, 0.05f), 0.25f, Seed(name, v++));
    Shape(b, 0.002f, 0.035f);
    Add(s, b, start);
  }
  return Finish(s, name, 0.55f);
}

// Notes through an instrument into a stereo buffer at given times (one-shot scores).
struct ScoreNote {
  float at;
  float midi;
  float gate;
  float velocity;
  float pan;
};

void PlayScore(AudioBuffer& buf, const Instrument& inst, const std::vector<ScoreNote>& notes, uint32_t seed) {
  uint32_t v = 0;
  for (const ScoreNote& note : notes)
    inst.Play(buf, Frames(note.at), Hz(note.midi), note.gate, note.velocity, SynthRandom::Combine(seed, v++),
              note.pan, false);
}

AudioClip FinishScore(AudioBuffer& buf, const char* name, float peak, float echoDelay, float feedback,
                      float wet) {
  FadeEnd(buf.data().data(), buf.data().size(), buf.channels(), 0.01f);
  if (wet > 0.0f) buf.Echo(echoDelay, feedback, wet, false);
  return Seal(buf, name, peak);
}

Instrument SoftBell() {
  Instrument b;
  b.wave = Waveform::Fm;
  b.fmRatio = 2.0f;
  b.fmIndex = 1.4f;
  b.fmIndexEnd = 0.2f;
  b.envelope = Envelope(0.004f, 0.35f, 0.0f, 0.15f);
  b.gain = 0.6f;
  return b;
}

Instrument Brass() {
  Instrument b;
  b.wave = Waveform::Saw;
  b.unison = 3;
  b.detuneCents = 12.0f;
  b.vibratoHz = 5.0f;
  b.vibratoCents = 8.0f;
  b.envelope = Envelope(0.02f, 0.15f, 0.8f, 0.2f);
  b.filter = Filter::LowPass(3200.0f);
  b.drive = 0.8f;
  b.gain = 0.55f;
  return b;
}

AudioClip MakeHeal() {
  // A soft rising major shimmer.
  const char* name = GameSounds::kHeal;
  AudioBuffer buf(1, Frames(1.2));
  Instrument bell = SoftBell();
  PlayScore(buf, bell,
            {{0.0f, 72, 0.1f, 0.7f, 0},
             {0.07f, 76, 0.1f, 0.75f, 0},
             {0.14f, 79, 0.1f, 0.8f, 0},
             {0.21f, 84, 0.3f, 0.85f, 0},
             {0.28f, 88, 0.3f, 0.5f, 0}},
            Seed(name, 1));
  Instrument pad = Instrument::Pad();
  pad.envelope = Envelope(0.12f, 0.2f, 0.7f, 0.4f);
  pad.filter = Filter::LowPass(2200.0f);
  PlayScore(buf, pad, {{0.0f, 60, 0.4f, 0.5f, 0}, {0.0f, 64, 0.4f, 0.5f, 0}, {0.0f, 67, 0.4f, 0.5f, 0}},
            Seed(name, 2));
  return FinishScore(buf, name, 0.62f, 0.11f, 0.3f, 0.3f);
}

AudioClip MakeLevelUp() {
  // A quick fanfare: a brass arpeggio up the major chord and a held bright chord over a sparkle.
  const char* name = GameSounds::kLevelUp;
  AudioBuffer buf(2, Frames(1.8));
  Instrument brass = Brass();
  PlayScore(buf, brass,
            {{0.0f, 67, 0.07f, 0.7f, 0},
             {0.09f, 72, 0.07f, 0.75f, 0},
             {0.18f, 76, 0.07f, 0.8f, 0},
             {0.27f, 79, 0.07f, 0.85f, 0},
             {0.36f, 84, 0.6f, 1.0f, 0},
             {0.36f, 79, 0.6f, 0.6f, -0.3f},
             {0.36f, 76, 0.6f, 0.6f, 0.3f},
             {0.36f, 72, 0.6f, 0.5f, 0}},
            Seed(name, 1));
  Instrument bell = SoftBell();
  PlayScore(buf, bell,
            {{0.36f, 96, 0.1f, 0.35f, 0.4f},
             {0.42f, 91, 0.1f, 0.3f, -0.4f},
             {0.48f, 100, 0.1f, 0.3f, 0.2f},
             {0.54f, 103, 0.1f, 0.25f, -0.2f}},
            Seed(name, 2));
  Instrument snare = Instrument::Snare();
  PlayScore(buf, snare, {{0.27f, 38, 0.05f, 0.35f, 0}, {0.36f, 38, 0.05f, 0.7f, 0}}, Seed(name, 3));
  return FinishScore(buf, name, 0.8f, 0.12f, 0.3f, 0.22f);
}

AudioClip MakeBoxBreak() {
  // Wood splitting: a dull knock, a few resonant cracks of the planks and a rattle of splinters.
  const char* name = GameSounds::kBoxBreak;
  Sig s(Frames(0.45), 0.0f);
  Thump(s, 0, 190.0f, 90.0f, 0.04f, 0.05f, 0.7f, 1.8f, Seed(name, 1));
  const std::array<std::pair<float, float>, 4> cracks = {
      {{0.0f, 850.0f}, {0.018f, 1300.0f}, {0.045f, 640.0f}, {0.07f, 1750.0f}}};
  uint32_t v = 2;
  for (auto [at, hz] : cracks) Burst(s, Frames(at), hz, 6.0f, 0.9f, 0.0003f, 0.018f, Seed(name, v++));
  SynthRandom r(Seed(name, 9));
  for (uint32_t k = 0; k < 8; ++k)
    Burst(s, Frames(0.08f + 0.25f * r.NextFloat()), 2000.0f + 2500.0f * r.NextFloat(), 4.0f,
          0.15f + 0.2f * r.NextFloat(), 0.0002f, 0.004f, Seed(name, 20 + k));
  return Finish(s, name, 0.8f);
}

AudioClip MakeLaserGateHum() {
  // A second of electrical hum: mains-like harmonics with a faint crackle; whole cycles in the
  // second, so it loops seamlessly.
  const char* name = GameSounds::kLaserGateHum;
  const std::size_t n = static_cast<std::size_t>(AudioClip::kSampleRate);
  Sig s(n, 0.0f);
  const std::array<std::pair<float, float>, 5> harmonics = {
      {{120.0f, 1.0f}, {240.0f, 0.5f}, {360.0f, 0.35f}, {480.0f, 0.2f}, {121.0f, 0.5f}}};
  uint32_t v = 1;
  for (auto [hz, gain] : harmonics) AddWave(s, Waveform::Sine, hz, gain, Seed(name, v++));
  AddWave(s, Waveform::Square, 60.0f, 0.15f, Seed(name, v++), 0.5f);
  SvfApply(s, Svf::Low, 1800.0f, 0.7f, true);
  Sig crackle = Noise(n, Seed(name, 10));
  SvfApply(crackle, Svf::Band, 6000.0f, 2.0f, true);
  for (std::size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float flicker = 0.5f + 0.5f * Oscillator::Sine(5.0f * t);
    s[i] = s[i] * (0.9f + 0.1f * Oscillator::Sine(2.0f * t)) + 0.08f * flicker * flicker * crackle[i];
  }
  return FinishLoop(s, name, 0.5f);
}

AudioClip MakeLaserGateSwitch() {
  // The gate powers up: a zap that sweeps up, then settles into a buzz that fades.
  const char* name = GameSounds::kLaserGateSwitch;
  const std::size_t n = Frames(0.45);
  Sig s(n, 0.0f);
  Sig hz = Track(n, {{0.0f, 140.0f}, {0.18f, 1100.0f}, {0.45f, 880.0f}});
  AddWave(s, Waveform::Saw, hz, 0.6f, Seed(name, 1));
  AddWave(s, Waveform::Square, hz, 0.3f, Seed(name, 2), 0.25f);
  SvfApply(s, Svf::Low, Track(n, {{0.0f, 800.0f}, {0.18f, 5000.0f}, {0.45f, 1500.0f}}), 3.0f);
  Gate(s, 0.003f, 0.2f);
  Burst(s, 0, 4000.0f, 1.0f, 0.6f, 0.0002f, 0.004f, Seed(name, 3));
  return Finish(s, name, 0.65f);
}

AudioClip MakeBossRoar() {
  // A huge throat: detuned low saws and a sub an octave down, rough with fast flutter, through a
  // dark "oh" that opens to "ah" and back, pitch rising into the roar and sagging out of it.
  const char* name = GameSounds::kBossRoar;
  const std::size_t n = Frames(1.5);
  Sig pitch = Track(n, {{0.0f, 62.0f}, {0.35f, 92.0f}, {1.0f, 84.0f}, {1.5f, 55.0f}});
  Sig flutter = Noise(n, Seed(name, 1));
  SvfApply(flutter, Svf::Band, 32.0f, 1.5f);
  for (std::size_t i = 0; i < n; ++i) pitch[i] *= 1.0f + 0.12f * flutter[i];
  Sig source(n, 0.0f);
  const std::array<float, 3> detunes = {1.0f, 1.013f, 0.987f};
  uint32_t v = 2;
  for (float d : detunes) {
    Sig hz = pitch;
    for (float& f : hz) f *= d;
    AddWave(source, Waveform::Saw, hz, 0.5f, Seed(name, v++));
  }
  Sig sub = pitch;
  for (float& f : sub) f *= 0.5f;
  AddWave(source, Waveform::Square, sub, 0.35f, Seed(name, v++), 0.4f);
  Sig breath = Noise(n, Seed(name, v++), true);
  Add(source, breath, 0, 0.35f);
  Sig s(n, 0.0f);
  const std::array<std::tuple<float, float, float, float>, 3> formants = {{
      {450.0f, 750.0f, 5.0f, 1.0f},
      {800.0f, 1150.0f, 6.0f, 0.6f},
      {2300.0f, 2500.0f, 8.0f, 0.25f},
  }};
  for (auto [closed, open, q, gain] : formants) {
    Sig band = source;
    SvfApply(band, Svf::Band, Track(n, {{0.0f, closed}, {0.4f, open}, {1.0f, open * 0.95f}, {1.5f, closed}}),
             q);
    Add(s, band, 0, gain);
  }
  Sig body = source;
  SvfApply(body, Svf::Low, 260.0f, 0.8f);
  Add(s, body, 0, 0.7f);
  Drive(s, 2.5f);
  Mul(s, Track(n, {{0.0f, 0.05f}, {0.25f, 1.0f}, {1.0f, 0.85f}, {1.5f, 0.01f}}));
  return FinishWithEcho(s, name, 0.92f, 0.13f, 0.25f, 0.2f);
}

AudioClip MakeReelTick() {
  // One notch of a spinning reel: a tiny, bright, quiet tick.
  const char* name = GameSounds::kReelTick;
  Sig s(Frames(0.03), 0.0f);
  Partial(s, 0, 2900.0f, 0.7f, 0.0002f, 0.004f, Seed(name, 1));
  Burst(s, 0, 5200.0f, 2.0f, 0.6f, 0.0001f, 0.0015f, Seed(name, 2));
  return Finish(s, name, 0.35f, 0.002f);
}

AudioClip MakeReelSpin() {
  // Three reels whirring down: quick ticks that slow as the reels lose speed, over a soft whirr
  // that falls with them, and a clunk as each reel stops.
  const char* name = GameSounds::kReelSpin;
  const std::size_t n = Frames(1.9);
  Sig s(n, 0.0f);
  SynthRandom r(Seed(name, 1));
  float t = 0.0f;
  uint32_t k = 0;
  while (t < 1.75f) {
    const float interval = 0.028f + 0.1f * t * t;
    Burst(s, Frames(t), 3000.0f + 900.0f * r.NextFloat(), 2.5f, 0.5f, 0.0002f, 0.004f, Seed(name, 10 + k));
    Partial(s, Frames(t), 2200.0f, 0.25f, 0.0002f, 0.006f, Seed(name, 500 + k));
    t += interval;
    ++k;
  }
  Sig whirr = Noise(n, Seed(name, 2));
  SvfApply(whirr, Svf::Band, Track(n, {{0.0f, 1600.0f}, {1.7f, 300.0f}}), 1.2f);
  Shape(whirr, 0.05f, 0.5f);
  Add(s, whirr, 0, 0.18f);
  for (float stop : {1.2f, 1.45f, 1.72f})
    Thump(s, Frames(stop), 220.0f, 120.0f, 0.03f, 0.05f, 0.5f, 1.2f, Seed(name, 3));
  return Finish(s, name, 0.5f, 0.02f);
}

AudioClip MakeRocketReady() {
  // The rocket is armed again: a bright rising two-note chime with a metallic click.
  const char* name = GameSounds::kRocketReady;
  Sig s(Frames(0.6), 0.0f);
  Burst(s, 0, 4200.0f, 3.0f, 0.4f, 0.0002f, 0.006f, Seed(name, 1));
  uint32_t v = 2;
  for (auto [at, midi] : {std::pair{0.03f, 81.0f}, std::pair{0.12f, 88.0f}}) {
    const float f = Hz(midi);
    Partial(s, Frames(at), f, 0.6f, 0.002f, 0.18f, Seed(name, v++));
    Partial(s, Frames(at), f * 2.0f, 0.25f, 0.001f, 0.1f, Seed(name, v++));
    Partial(s, Frames(at), f * 3.01f, 0.1f, 0.001f, 0.06f, Seed(name, v++));
  }
  return FinishWithEcho(s, name, 0.6f, 0.08f, 0.3f, 0.22f);
}

AudioClip MakeDroneShot() {
  // A thin electric bolt: a square chirp diving down, a hiss of discharge and a tiny click, so it
  // reads apart from the gunner's rifle at a glance of the ear.
  const char* name = GameSounds::kDroneShot;
  const std::size_t n = Frames(0.28);
  Sig s(n, 0.0f);
  Sig hz = Track(n, {{0.0f, 2400.0f}, {0.05f, 900.0f}, {0.28f, 420.0f}});
  AddWave(s, Waveform::Square, hz, 0.45f, Seed(name, 1), 0.3f);
  AddWave(s, Waveform::Sine, hz, 0.4f, Seed(name, 2));
  SvfApply(s, Svf::Low, Track(n, {{0.0f, 6000.0f}, {0.28f, 1200.0f}}), 1.5f);
  Shape(s, 0.002f, 0.07f);
  Burst(s, 0, 5200.0f, 1.2f, 0.35f, 0.0002f, 0.03f, Seed(name, 3));
  Burst(s, 0, 3000.0f, 4.0f, 0.4f, 0.0001f, 0.002f, Seed(name, 4));
  return Finish(s, name, 0.6f);
}

AudioClip MakeBombThrow() {
  // A bomb leaves the hand: a quick whoosh that rises as the arm swings, with the lit fuse
  // sputtering over it.
  const char* name = GameSounds::kBombThrow;
  const std::size_t n = Frames(0.42);
  Sig s = Noise(n, Seed(name, 1));
  SvfApply(s, Svf::Band, Track(n, {{0.0f, 500.0f}, {0.14f, 1800.0f}, {0.42f, 900.0f}}), 1.6f);
  Gate(s, 0.09f, 0.25f);
  SynthRandom r(Seed(name, 2));
  for (uint32_t k = 0; k < 10; ++k) {
    const float at = 0.03f + 0.035f * static_cast<float>(k) + 0.01f * r.NextFloat();
    Burst(s, Frames(at), 3500.0f + 2500.0f * r.NextFloat(), 3.0f, 0.25f, 0.0002f, 0.004f, Seed(name, 10 + k));
  }
  return Finish(s, name, 0.55f);
}

AudioClip MakeWarningSiren() {
  // Two rising-and-falling wails of an alarm.
  const char* name = GameSounds::kWarningSiren;
  const std::size_t n = Frames(2.0);
  Sig hz = Track(
      n, {{0.0f, 520.0f}, {0.5f, 980.0f}, {0.95f, 520.0f}, {1.0f, 520.0f}, {1.5f, 980.0f}, {1.95f, 520.0f}});
  Sig s(n, 0.0f);
  AddWave(s, Waveform::Square, hz, 0.5f, Seed(name, 1), 0.5f);
  AddWave(s, Waveform::Triangle, hz, 0.6f, Seed(name, 2));
  Sig up = hz;
  for (float& f : up) f *= 1.5f;
  AddWave(s, Waveform::Sine, up, 0.2f, Seed(name, 3));
  SvfApply(s, Svf::Low, 3000.0f, 0.9f);
  Gate(s, 0.02f, 0.12f);
  return FinishWithEcho(s, name, 0.7f, 0.15f, 0.25f, 0.2f);
}

AudioClip MakeFootstep() {
  // A soft boot on the ground: low thud and a short scuff.
  const char* name = GameSounds::kFootstep;
  Sig s(Frames(0.12), 0.0f);
  Thump(s, 0, 140.0f, 70.0f, 0.03f, 0.02f, 0.8f, 1.2f, Seed(name, 1));
  Sig scuff = Noise(s.size(), Seed(name, 2));
  SvfApply(scuff, Svf::Band, 1400.0f, 1.2f);
  Shape(scuff, 0.004f, 0.018f);
  Add(s, scuff, Frames(0.004), 0.5f);
  return Finish(s, name, 0.4f);
}

// ---------------------------------------------------------------------------------------------
// Music. Loops go through the step sequencer, which wraps every tail over the loop's end so the
// loop repeats without a seam; parts are written per bar (16 steps).

// One line of a bar per rhythm cell: 'R' the root, 'F' its fifth, 'O' its octave, 'L' the fifth
// below, '-' holds, '.' rests. The rhythm repeats every bar (or spans several bars when longer).
void BassLine(Sequencer& seq, int track, const std::vector<float>& roots, std::string_view rhythm,
              float velocity) {
  std::vector<char> cells;
  for (char c : rhythm)
    if (c != ' ' && c != '|') cells.push_back(c);
  if (cells.empty() || roots.empty()) return;
  const int steps = seq.stepsPerBar();
  int openStep = -1;
  float openMidi = 0.0f, openLength = 0.0f, openVel = 0.0f;
  auto flush = [&] {
    if (openStep >= 0) seq.AddNote(track, openStep, openLength, openMidi, openVel);
    openStep = -1;
  };
  for (int step = 0; step < seq.TotalSteps(); ++step) {
    char c = cells[static_cast<std::size_t>(step) % cells.size()];
    float root = roots[static_cast<std::size_t>(step / steps) % roots.size()];
    if (c == '-' && openStep >= 0) {
      openLength += 1.0f;
      continue;
    }
    flush();
    float offset = c == 'R' ? 0.0f : c == 'F' ? 7.0f : c == 'O' ? 12.0f : c == 'L' ? -5.0f : -100.0f;
    if (offset < -50.0f) continue;
    openStep = step;
    openMidi = root + offset;
    openLength = 1.0f;
    // Off-beat 16ths a touch softer: the groove leans on the beat.
    openVel = velocity * (step % 4 == 0 ? 1.0f : step % 2 == 0 ? 0.85f : 0.72f);
  }
  flush();
}

// Chords per bar, struck on the rhythm's 'X' (full) and 'x' (softer), held by '-'.
void ChordLine(Sequencer& seq, int track, const std::vector<std::vector<float>>& chords,
               std::string_view rhythm, float velocity) {
  std::vector<char> cells;
  for (char c : rhythm)
    if (c != ' ' && c != '|') cells.push_back(c);
  if (cells.empty() || chords.empty()) return;
  const int steps = seq.stepsPerBar();
  int openStep = -1;
  float openLength = 0.0f, openVel = 0.0f;
  const std::vector<float>* openChord = nullptr;
  auto flush = [&] {
    if (openStep >= 0)
      for (float m : *openChord) seq.AddNote(track, openStep, openLength, m, openVel);
    openStep = -1;
  };
  for (int step = 0; step < seq.TotalSteps(); ++step) {
    char c = cells[static_cast<std::size_t>(step) % cells.size()];
    const std::vector<float>& chord = chords[static_cast<std::size_t>(step / steps) % chords.size()];
    if (c == '-' && openStep >= 0 && openChord == &chord) {
      openLength += 1.0f;
      continue;
    }
    flush();
    if (c != 'X' && c != 'x') continue;
    openStep = step;
    openLength = 1.0f;
    openVel = velocity * (c == 'X' ? 1.0f : 0.7f);
    openChord = &chord;
  }
  flush();
}

// Gentle saturation of the whole mix: peaks are rounded off and the body of the mix comes up, as
// a mastering limiter would. Sample by sample, so a loop still joins as it did.
AudioClip Master(const AudioClip& mix, float drive) {
  AudioBuffer buf(mix.channels, mix.FrameCount());
  std::vector<float>& data = buf.data();
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(mix.samples[i]) / 32767.0f;
  buf.Distort(drive);
  buf.Normalize(0.9f);
  return buf.ToClip(mix.name, mix.loop);
}

Instrument OpenHat() {
  Instrument h = Instrument::HiHat();
  h.envelope = Envelope(0.001f, 0.16f, 0.0f, 0.05f);
  h.filter = Filter::HighPass(6500.0f);
  return h;
}

Instrument Crash() {
  Instrument c;
  c.noiseMix = 1.0f;
  c.envelope = Envelope(0.001f, 1.4f, 0.0f, 0.2f);
  c.filter = Filter::HighPass(4500.0f);
  c.gain = 0.8f;
  return c;
}

Instrument Clap() {
  Instrument c = Instrument::Snare();
  c.noiseMix = 0.95f;
  c.filter = Filter::BandPass(1300.0f, 1.4f);
  c.envelope = Envelope(0.002f, 0.12f, 0.0f, 0.04f);
  c.gain = 1.8f;
  return c;
}

Instrument Chug() {
  // A palm-muted power chord: a driven saw pair, dark and short.
  Instrument g;
  g.wave = Waveform::Saw;
  g.unison = 2;
  g.detuneCents = 10.0f;
  g.envelope = Envelope(0.002f, 0.09f, 0.35f, 0.05f);
  g.filter = Filter::LowPass(1800.0f);
  g.drive = 3.0f;
  g.gain = 0.5f;
  return g;
}

AudioClip MakeBgmHome() {
  // Relaxed and upbeat, G major: I V vi IV twice, a turnaround to close. Off-beat plucked chords
  // over a bouncy bass, a light backbeat and a bell melody.
  Sequencer seq(104.0f, 8);
  int kick = seq.AddTrack(Instrument::Kick(), 0.85f);
  int clap = seq.AddTrack(Clap(), 0.35f, 0.05f);
  int hat = seq.AddTrack(Instrument::HiHat(), 0.18f, -0.35f);
  int shaker = seq.AddTrack(OpenHat(), 0.06f, 0.4f);
  int bass = seq.AddTrack(Instrument::Bass(), 0.5f);
  int keys = seq.AddTrack(Instrument::Pluck(), 0.2f, 0.25f);
  int pad = seq.AddTrack(Instrument::Pad(), 0.12f, -0.2f);
  Instrument bell = SoftBell();
  bell.gain = 0.9f;
  int lead = seq.AddTrack(bell, 0.55f, 0.1f);

  seq.AddPattern(kick, "X... ..x. X... .... X... ..x. X... ..x.", 36);
  seq.AddPattern(clap, ".... X... .... X...", 39);
  seq.AddPattern(hat, "x.x. x.xo x.x. x.xo", 42);
  seq.AddPattern(shaker, "..x. ..x. ..x. ..x.", 46);
  // G D Em C | G D C D
  const std::vector<float> roots = {43, 38, 40, 36, 43, 38, 36, 38};
  BassLine(seq, bass, roots, "R-.. ..RF .O.. R.F.", 0.9f);
  const std::vector<std::vector<float>> chords = {{55, 59, 62}, {54, 57, 62}, {55, 59, 64}, {55, 60, 64},
                                                  {55, 59, 62}, {54, 57, 62}, {55, 60, 64}, {54, 57, 62}};
  ChordLine(seq, keys, chords, "..X. ..x. ..X. ..x.", 0.8f);
  ChordLine(seq, pad, chords, "X--- ---- ---- ---.", 0.6f);
  seq.AddMelody(lead,
                "B4 - D5 - . D5 E5 - D5 - B4 - . . G4 - | "
                "A4 - - - F#4 - A4 - . A4 B4 - A4 - . . | "
                "G4 - B4 - . B4 E5 - D5 - B4 - . G4 A4 - | "
                "G4 - - - E4 - - - . . . . . . D4 - | "
                "B4 - D5 - . D5 G5 - F#5 - D5 - . . B4 - | "
                "A4 - - - D5 - A4 - . F#4 A4 - B4 - A4 - | "
                "G4 - E4 - . G4 C5 - B4 - G4 - E4 - G4 - | "
                "A4 - - - - - - - F#4 - - - . . . .",
                0.8f);
  seq.SetTrackEcho(lead, 3.0f, 0.3f, 0.25f);
  seq.SetTrackEcho(keys, 6.0f, 0.25f, 0.2f);
  return Master(seq.Render(GameSounds::kBgmHome), 1.3f);
}

AudioClip MakeBgmIngame() {
  // Driving action in A minor: i VI III VII, then a push to the major V. Rock kick and snare,
  // 16th hats, pumping octave bass, chugging power chords and a square lead.
  Sequencer seq(132.0f, 8);
  int kick = seq.AddTrack(Instrument::Kick(), 0.9f);
  int snare = seq.AddTrack(Instrument::Snare(), 0.55f, 0.05f);
  int hat = seq.AddTrack(Instrument::HiHat(), 0.2f, -0.3f);
  int crash = seq.AddTrack(Crash(), 0.22f, 0.3f);
  int bass = seq.AddTrack(Instrument::Bass(), 0.5f);
  int chug = seq.AddTrack(Chug(), 0.22f, -0.25f);
  int pad = seq.AddTrack(Instrument::Pad(), 0.14f, 0.2f);
  int lead = seq.AddTrack(Instrument::Lead(), 0.6f, 0.05f);

  seq.AddPattern(kick, "X.x. ..x. X.x. .... X.x. ..x. X.x. ..xx", 36);
  // Seven bars of backbeat, then a fill into the top of the loop.
  seq.AddPattern(snare,
                 ".... X... .... X..o .... X... .... X..o .... X... .... X..o .... X... .... X..o "
                 ".... X... .... X..o .... X... .... X..o .... X... .... X..o .... X... x.x. XxXX",
                 38);
  seq.AddPattern(hat, "xoxo Xoxo xoxo Xoxo", 42);
  seq.AddNote(crash, 0, 4.0f, 49, 1.0f);
  seq.AddNote(crash, 64, 4.0f, 49, 0.7f);
  // Am F C G | Am F G E
  const std::vector<float> roots = {45, 41, 48, 43, 45, 41, 43, 40};
  BassLine(seq, bass, roots, "R.RO R.RO R.RO R.FO", 0.9f);
  std::vector<std::vector<float>> power;
  for (float r : roots) power.push_back({r + 12.0f, r + 19.0f});
  ChordLine(seq, chug, power, "X.x. x.x. X.x. x.X-", 0.8f);
  const std::vector<std::vector<float>> chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62},
                                                  {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}};
  ChordLine(seq, pad, chords, "X--- ---- ---- ----", 0.6f);
  seq.AddMelody(lead,
                "A4 - . A4 C5 - E5 - D5 - C5 - B4 - C5 - | "
                "A4 - - - . . F4 - A4 - C5 - F5 - E5 - | "
                "E5 - . E5 G5 - E5 - D5 - C5 - D5 - E5 - | "
                "D5 - - - B4 - - - G4 - A4 - B4 - D5 - | "
                "E5 - . E5 A5 - G5 - E5 - D5 - C5 - D5 - | "
                "C5 - - - A4 - C5 - F5 - E5 - D5 - C5 - | "
                "B4 - D5 - G5 - - - F5 - E5 - D5 - B4 - | "
                "G#4 - - - B4 - - - E5 - - - . . . .",
                0.8f);
  seq.SetTrackEcho(lead, 3.0f, 0.3f, 0.22f);
  return Master(seq.Render(GameSounds::kBgmIngame), 1.5f);
}

AudioClip MakeBgBoss() {
  // Tense and fast, D harmonic minor: a 16th-note bass ostinato, syncopated low stabs, a
  // ticking arpeggio on top and a lead that leans on the half steps.
  Sequencer seq(156.0f, 8);
  int kick = seq.AddTrack(Instrument::Kick(), 0.95f);
  int snare = seq.AddTrack(Instrument::Snare(), 0.55f, -0.05f);
  int hat = seq.AddTrack(Instrument::HiHat(), 0.2f, 0.3f);
  int crash = seq.AddTrack(Crash(), 0.2f, -0.3f);
  int bass = seq.AddTrack(Instrument::Bass(), 0.5f);
  Instrument stabSound = Chug();
  stabSound.filter = Filter::LowPass(1400.0f);
  int stab = seq.AddTrack(stabSound, 0.22f, 0.2f);
  Instrument arpSound = Instrument::Pluck();
  arpSound.envelope = Envelope(0.002f, 0.12f, 0.0f, 0.05f);
  int arp = seq.AddTrack(arpSound, 0.12f, -0.4f);
  Instrument leadSound = Instrument::Lead();
  leadSound.wave = Waveform::Saw;
  leadSound.filter = Filter::LowPass(3800.0f);
  int lead = seq.AddTrack(leadSound, 0.5f, 0.05f);

  seq.AddPattern(kick, "X.xX ..x. X.xX ..x.", 36);
  seq.AddPattern(snare,
                 ".... X... .... X... .... X... .... X... .... X... .... X... .... X... .... X..o "
                 ".... X... .... X... .... X... .... X... .... X... .... X... .... X... XoXo XXXX",
                 38);
  seq.AddPattern(hat, "xxXx xxXx xxXx xxXx", 42);
  seq.AddNote(crash, 0, 4.0f, 49, 1.0f);
  seq.AddNote(crash, 64, 4.0f, 49, 0.8f);
  // Dm Dm Bb A | Dm Bb Gm A
  const std::vector<float> roots = {38, 38, 46, 45, 38, 46, 43, 45};
  BassLine(seq, bass, roots, "RRRR RROR RRRR RFOR", 0.85f);
  std::vector<std::vector<float>> power;
  for (float r : roots) power.push_back({r + 12.0f, r + 19.0f});
  ChordLine(seq, stab, power, "X..X ..X. ..X. X...", 0.8f);
  const std::vector<std::vector<float>> triads = {{62, 65, 69}, {62, 65, 69}, {58, 62, 65}, {57, 61, 64},
                                                  {62, 65, 69}, {58, 62, 65}, {55, 58, 62}, {57, 61, 64}};
  // The arpeggio climbs each bar's triad in 16ths.
  for (int bar = 0; bar < 8; ++bar) {
    const std::vector<float>& t = triads[static_cast<std::size_t>(bar)];
    for (int i = 0; i < 16; ++i) {
      float m = t[static_cast<std::size_t>(i % 3)] + 12.0f * static_cast<float>((i / 3) % 2);
      seq.AddNote(arp, bar * 16 + i, 1.0f, m, i % 4 == 0 ? 0.9f : 0.6f);
    }
  }
  seq.AddMelody(lead,
                "D5 - - . F5 - - . A5 - G5 - F5 - E5 - | "
                "F5 - - . E5 - - . D5 - C#5 - D5 - - - | "
                "D5 - - . F5 - - . Bb5 - A5 - G5 - F5 - | "
                "E5 - - - C#5 - - - A4 - - - . . . . | "
                "A5 - - . A5 - Bb5 - A5 - G5 - F5 - G5 - | "
                "F5 - - . D5 - - . F5 - G5 - F5 - D5 - | "
                "G5 - - . Bb5 - - . A5 - G5 - F5 - E5 - | "
                "C#5 - - - E5 - - - A5 - - - G5 - E5 -",
                0.8f);
  seq.SetTrackEcho(lead, 3.0f, 0.28f, 0.2f);
  seq.SetTrackEcho(arp, 2.0f, 0.3f, 0.25f);
  return Master(seq.Render(GameSounds::kBgBoss), 1.5f);
}

AudioClip MakeBgmWin() {
  // Rising major fanfare: a triplet pickup, a leap, and a held high C over the full chord, with
  // a snare roll, timpani, crash and a sparkle of bells. Plays once.
  const char* name = GameSounds::kBgmWin;
  AudioBuffer buf(2, Frames(3.4));
  Instrument brass = Brass();
  PlayScore(buf, brass,
            {{0.0f, 67, 0.08f, 0.7f, 0},
             {0.1f, 72, 0.08f, 0.75f, 0},
             {0.2f, 76, 0.08f, 0.8f, 0},
             {0.3f, 79, 0.35f, 0.95f, 0},
             {0.72f, 76, 0.1f, 0.8f, 0},
             {0.86f, 79, 0.1f, 0.85f, 0},
             {1.0f, 84, 1.3f, 1.0f, 0},
             {1.0f, 79, 1.3f, 0.6f, -0.35f},
             {1.0f, 76, 1.3f, 0.6f, 0.35f},
             {1.0f, 72, 1.3f, 0.55f, 0}},
            Seed(name, 1));
  // A harmony a third below the run.
  Instrument horn = Brass();
  horn.wave = Waveform::Square;
  horn.duty = 0.4f;
  horn.filter = Filter::LowPass(2200.0f);
  horn.gain = 0.3f;
  PlayScore(buf, horn,
            {{0.3f, 76, 0.35f, 0.8f, -0.3f}, {0.72f, 72, 0.1f, 0.7f, -0.3f}, {0.86f, 76, 0.1f, 0.7f, -0.3f}},
            Seed(name, 2));
  Instrument bass = Instrument::Bass();
  PlayScore(buf, bass, {{0.3f, 43, 0.35f, 0.9f, 0}, {1.0f, 36, 1.3f, 1.0f, 0}}, Seed(name, 3));
  Instrument snare = Instrument::Snare();
  std::vector<ScoreNote> roll;
  for (int i = 0; i < 15; ++i) {
    float t = 0.06f * static_cast<float>(i);
    roll.push_back({t, 38, 0.03f, 0.25f + 0.04f * static_cast<float>(i), 0.1f});
  }
  PlayScore(buf, snare, roll, Seed(name, 7));
  Instrument timpani = Instrument::Kick();
  timpani.sweepFrom = 1.4f;
  timpani.envelope = Envelope(0.002f, 0.5f, 0.0f, 0.2f);
  timpani.drive = 1.0f;
  PlayScore(buf, timpani, {{0.3f, 43, 0.2f, 0.8f, 0}, {1.0f, 36, 0.3f, 1.0f, 0}}, Seed(name, 4));
  PlayScore(buf, Crash(), {{1.0f, 49, 0.1f, 0.55f, 0.2f}}, Seed(name, 5));
  Instrument bell = SoftBell();
  PlayScore(buf, bell,
            {{1.02f, 84, 0.1f, 0.35f, 0.5f},
             {1.09f, 88, 0.1f, 0.35f, -0.5f},
             {1.16f, 91, 0.1f, 0.35f, 0.5f},
             {1.23f, 96, 0.3f, 0.4f, -0.5f}},
            Seed(name, 6));
  return FinishScore(buf, name, 0.85f, 0.14f, 0.3f, 0.22f);
}

AudioClip MakeBgLose() {
  // A falling minor phrase, slow, ending on a low A minor chord that sags. Plays once.
  const char* name = GameSounds::kBgLose;
  AudioBuffer buf(2, Frames(3.6));
  Instrument lead;
  lead.wave = Waveform::Square;
  lead.duty = 0.5f;
  lead.vibratoHz = 5.0f;
  lead.vibratoCents = 14.0f;
  lead.envelope = Envelope(0.02f, 0.1f, 0.8f, 0.2f);
  lead.filter = Filter::LowPass(1800.0f);
  lead.gain = 0.5f;
  PlayScore(buf, lead,
            {{0.0f, 76, 0.28f, 0.9f, 0},
             {0.34f, 74, 0.28f, 0.85f, 0},
             {0.68f, 72, 0.28f, 0.8f, 0},
             {1.02f, 71, 0.38f, 0.8f, 0}},
            Seed(name, 1));
  Instrument last = lead;
  last.sweepFrom = 1.0f;
  last.sweepTo = 0.985f;
  last.sweepSeconds = 1.3f;
  last.sweepCurve = SweepCurve::Linear;
  PlayScore(buf, last, {{1.5f, 69, 1.2f, 0.85f, 0}}, Seed(name, 2));
  Instrument pad = Instrument::Pad();
  pad.filter = Filter::LowPass(1100.0f);
  PlayScore(buf, pad,
            {{0.0f, 57, 0.9f, 0.6f, -0.2f},
             {0.0f, 60, 0.9f, 0.6f, 0.2f},
             {0.0f, 64, 0.9f, 0.6f, 0},
             {1.02f, 56, 0.4f, 0.6f, -0.2f},
             {1.02f, 59, 0.4f, 0.6f, 0.2f},
             {1.02f, 64, 0.4f, 0.6f, 0},
             {1.5f, 57, 1.2f, 0.7f, -0.2f},
             {1.5f, 60, 1.2f, 0.7f, 0.2f},
             {1.5f, 64, 1.2f, 0.7f, 0}},
            Seed(name, 3));
  Instrument bass = Instrument::Bass();
  bass.envelope = Envelope(0.01f, 0.3f, 0.6f, 0.4f);
  PlayScore(buf, bass, {{0.0f, 45, 0.9f, 0.7f, 0}, {1.02f, 40, 0.4f, 0.7f, 0}, {1.5f, 33, 1.2f, 0.9f, 0}},
            Seed(name, 4));
  Instrument timpani = Instrument::Kick();
  timpani.sweepFrom = 1.3f;
  timpani.envelope = Envelope(0.002f, 0.6f, 0.0f, 0.2f);
  timpani.drive = 0.8f;
  PlayScore(buf, timpani, {{1.5f, 33, 0.3f, 0.7f, 0}}, Seed(name, 5));
  return FinishScore(buf, name, 0.8f, 0.2f, 0.25f, 0.2f);
}

// ---------------------------------------------------------------------------------------------

struct Entry {
  const char* name;
  AudioClip (*make)();
};

AudioClip Gold1() {
  return MakeCoin(GameSounds::kGold1, 83, 88, 0.07f);
}
AudioClip Gold2() {
  return MakeCoin(GameSounds::kGold2, 85, 90, 0.065f);
}
AudioClip Gold3() {
  return MakeCoin(GameSounds::kGold3, 81, 88, 0.075f);
}
AudioClip Gem1() {
  return MakeGem(GameSounds::kGem1, {88, 92, 95, 100}, 0.045f);
}
AudioClip Gem2() {
  return MakeGem(GameSounds::kGem2, {86, 90, 93, 98, 102}, 0.038f);
}
AudioClip ExplosionBig() {
  return MakeExplosion(GameSounds::kExplosionBig, 1.8f, 110.0f, 0.3f, 0.3f, 5000.0f, true);
}
AudioClip ExplosionSmall() {
  return MakeExplosion(GameSounds::kExplosionSmall, 0.7f, 150.0f, 0.1f, 0.1f, 6000.0f, false);
}

const std::array<Entry, 5> kMusic = {{
    {GameSounds::kBgmHome, MakeBgmHome},
    {GameSounds::kBgmIngame, MakeBgmIngame},
    {GameSounds::kBgBoss, MakeBgBoss},
    {GameSounds::kBgmWin, MakeBgmWin},
    {GameSounds::kBgLose, MakeBgLose},
}};

const std::array<Entry, 42> kEffects = {{
    {GameSounds::kTap, MakeTap},
    {GameSounds::kBackClick, MakeBackClick},
    {GameSounds::kHitObjectDestroy, MakeHitObjectDestroy},
    {GameSounds::kHitObjectNotDestroy, MakeHitObjectNotDestroy},
    {GameSounds::kMainHit1, MakeMainHit1},
    {GameSounds::kMainHit2, MakeMainHit2},
    {GameSounds::kScream, MakeScream},
    {GameSounds::kGold1, Gold1},
    {GameSounds::kGold2, Gold2},
    {GameSounds::kGold3, Gold3},
    {GameSounds::kGem1, Gem1},
    {GameSounds::kGem2, Gem2},
    {GameSounds::kShotRifle, MakeShotRifle},
    {GameSounds::kShotSniper, MakeShotSniper},
    {GameSounds::kShotShotgun, MakeShotShotgun},
    {GameSounds::kShotGatling, MakeShotGatling},
    {GameSounds::kShotSmg, MakeShotSmg},
    {GameSounds::kShotPulse, MakeShotPulse},
    {GameSounds::kBlastBigJoe, MakeBlastBigJoe},
    {GameSounds::kShotgunPump, MakeShotgunPump},
    {GameSounds::kLaserHum, MakeLaserHum},
    {GameSounds::kFlame, MakeFlame},
    {GameSounds::kElectricZap, MakeElectricZap},
    {GameSounds::kRocketLaunch, MakeRocketLaunch},
    {GameSounds::kExplosionBig, ExplosionBig},
    {GameSounds::kExplosionSmall, ExplosionSmall},
    {GameSounds::kEnemyHit, MakeEnemyHit},
    {GameSounds::kEnemyDeath, MakeEnemyDeath},
    {GameSounds::kPickupExp, MakePickupExp},
    {GameSounds::kHeal, MakeHeal},
    {GameSounds::kLevelUp, MakeLevelUp},
    {GameSounds::kBoxBreak, MakeBoxBreak},
    {GameSounds::kLaserGateHum, MakeLaserGateHum},
    {GameSounds::kLaserGateSwitch, MakeLaserGateSwitch},
    {GameSounds::kBossRoar, MakeBossRoar},
    {GameSounds::kReelTick, MakeReelTick},
    {GameSounds::kReelSpin, MakeReelSpin},
    {GameSounds::kRocketReady, MakeRocketReady},
    {GameSounds::kWarningSiren, MakeWarningSiren},
    {GameSounds::kFootstep, MakeFootstep},
    {GameSounds::kDroneShot, MakeDroneShot},
    {GameSounds::kBombThrow, MakeBombThrow},
}};

AudioClip MakeTrainHorn() {
  // The spider's roar is its whistle: a three-note steam horn, detuned and breathy, that bends up
  // into its chord, over a low mechanical growl.
  const char* name = GameSounds::kTrainHorn;
  const std::size_t n = Frames(1.2);
  Sig s(n, 0.0f);
  uint32_t v = 1;
  for (float base : {185.0f, 220.0f, 277.0f}) {
    Sig hz = Track(n, {{0.0f, base * 0.9f}, {0.12f, base}, {0.95f, base * 1.01f}, {1.2f, base * 0.94f}});
    Vibrato(hz, 5.5f, 8.0f, 0.1f * static_cast<float>(v));
    AddWave(s, Waveform::Saw, hz, 0.35f, Seed(name, v++));
    AddWave(s, Waveform::Square, hz, 0.18f, Seed(name, v++), 0.3f);
  }
  SvfApply(s, Svf::Band, Track(n, {{0.0f, 700.0f}, {0.15f, 1400.0f}, {1.2f, 900.0f}}), 1.2f);
  Sig breath = Noise(n, Seed(name, v++));
  SvfApply(breath, Svf::Band, 2600.0f, 1.5f);
  Add(s, breath, 0, 0.25f);
  Sig growl = Noise(n, Seed(name, v++), true);
  SvfApply(growl, Svf::Low, 180.0f, 1.2f);
  Add(s, growl, 0, 0.8f);
  Drive(s, 1.8f);
  Mul(s, Track(n, {{0.0f, 0.05f}, {0.08f, 1.0f}, {0.9f, 0.9f}, {1.2f, 0.01f}}));
  return FinishWithEcho(s, name, 0.9f, 0.15f, 0.25f, 0.22f);
}

AudioClip MakeSteamHiss() {
  // An attack winding up: a sharp jet of steam with a clank of the valve.
  const char* name = GameSounds::kSteamHiss;
  const std::size_t n = Frames(0.55);
  Sig s = Noise(n, Seed(name, 1));
  SvfApply(s, Svf::High, Track(n, {{0.0f, 2500.0f}, {0.1f, 5000.0f}, {0.55f, 3500.0f}}), 0.8f);
  Mul(s, Track(n, {{0.0f, 0.02f}, {0.02f, 1.0f}, {0.3f, 0.5f}, {0.55f, 0.01f}}));
  Partial(s, 0, 820.0f, 0.4f, 0.0005f, 0.03f, Seed(name, 2));
  Partial(s, 0, 1930.0f, 0.25f, 0.0005f, 0.02f, Seed(name, 3));
  return Finish(s, name, 0.6f, 0.02f);
}

AudioClip MakeSpiderBite() {
  // Iron jaws slamming shut: a heavy thump, a metal clang of inharmonic partials, a crunch.
  const char* name = GameSounds::kSpiderBite;
  Sig s(Frames(0.5), 0.0f);
  Thump(s, 0, 220.0f, 60.0f, 0.06f, 0.07f, 1.0f, 3.0f, Seed(name, 1));
  Partial(s, 0, 610.0f, 0.45f, 0.0005f, 0.09f, Seed(name, 2));
  Partial(s, 0, 1370.0f, 0.3f, 0.0005f, 0.06f, Seed(name, 3));
  Partial(s, 0, 2230.0f, 0.2f, 0.0005f, 0.04f, Seed(name, 4));
  Burst(s, 0, 3200.0f, 0.8f, 0.7f, 0.0003f, 0.02f, Seed(name, 5));
  Burst(s, Frames(0.03), 1200.0f, 1.2f, 0.4f, 0.001f, 0.04f, Seed(name, 6));
  return Finish(s, name, 0.9f);
}

// A whoosh of air through a band sweeping between two frequencies, with a puff of steam.
AudioClip MakeWhoosh(const char* name, float fromHz, float toHz, float seconds) {
  const std::size_t n = Frames(seconds);
  Sig s = Noise(n, Seed(name, 1));
  SvfApply(s, Svf::Band, Track(n, {{0.0f, fromHz}, {seconds, toHz}}), 1.6f);
  Sig hiss = Noise(n, Seed(name, 2));
  SvfApply(hiss, Svf::High, 4000.0f, 0.8f);
  Add(s, hiss, 0, 0.2f);
  Mul(s, Track(n, {{0.0f, 0.05f}, {seconds * 0.4f, 1.0f}, {seconds, 0.01f}}));
  return Finish(s, name, 0.65f, 0.03f);
}

AudioClip MakeSpiderJumpUp() {
  return MakeWhoosh(GameSounds::kSpiderJumpUp, 300.0f, 2600.0f, 0.5f);
}

AudioClip MakeSpiderJumpDown() {
  return MakeWhoosh(GameSounds::kSpiderJumpDown, 2400.0f, 260.0f, 0.45f);
}

AudioClip MakeBossLanding() {
  // Tons of iron hitting the street: a deep dropping boom, a crunch of broken ground and a long
  // rattle of loose metal, with the street's echo.
  const char* name = GameSounds::kBossLanding;
  const std::size_t n = Frames(1.2);
  Sig s(n, 0.0f);
  Thump(s, 0, 95.0f, 32.0f, 0.25f, 0.3f, 1.0f, 3.0f, Seed(name, 1));
  Thump(s, 0, 190.0f, 70.0f, 0.08f, 0.08f, 0.5f, 2.0f, Seed(name, 2));
  Sig crunch = Noise(n, Seed(name, 3), true);
  SvfApply(crunch, Svf::Low, Track(n, {{0.0f, 3000.0f}, {0.3f, 600.0f}, {1.2f, 200.0f}}), 0.9f);
  Shape(crunch, 0.002f, 0.18f);
  Add(s, crunch, 0, 0.8f);
  for (uint32_t i = 0; i < 6; ++i) {
    const float at = 0.05f + 0.07f * static_cast<float>(i);
    Partial(s, Frames(at), 900.0f + 410.0f * static_cast<float>(i % 3), 0.12f, 0.0005f, 0.03f,
            Seed(name, 4 + i));
  }
  return FinishWithEcho(s, name, 0.95f, 0.11f, 0.3f, 0.25f);
}

AudioClip MakeChatBlip() {
  // A boss muttering in its bubble: quick gruff syllables of a buzzy voice.
  const char* name = GameSounds::kChatBlip;
  const std::size_t n = Frames(0.7);
  Sig s(n, 0.0f);
  const std::array<float, 6> notes = {52, 55, 50, 57, 53, 48};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const std::size_t start = Frames(0.1 * static_cast<double>(i));
    const std::size_t len = std::min(n - start, Frames(0.08));
    Sig syl(len, 0.0f);
    AddWave(syl, Waveform::Square, Hz(notes[i]), 0.5f, Seed(name, static_cast<uint32_t>(i + 1)), 0.35f);
    SvfApply(syl, Svf::Band, 900.0f + 150.0f * static_cast<float>(i % 3), 2.0f);
    Gate(syl, 0.005f, 0.02f);
    Add(s, syl, start);
  }
  return Finish(s, name, 0.6f);
}

// The train spider's effects, registered and listed with the others.
const std::array<Entry, 7> kSpiderEffects = {{
    {GameSounds::kTrainHorn, MakeTrainHorn},
    {GameSounds::kSteamHiss, MakeSteamHiss},
    {GameSounds::kSpiderBite, MakeSpiderBite},
    {GameSounds::kSpiderJumpUp, MakeSpiderJumpUp},
    {GameSounds::kSpiderJumpDown, MakeSpiderJumpDown},
    {GameSounds::kBossLanding, MakeBossLanding},
    {GameSounds::kChatBlip, MakeChatBlip},
}};

AudioClip MakeBoxiSlam() {
  // Two iron fists on asphalt: a deep double thump, a crunch of broken ground and a ring of iron.
  const char* name = GameSounds::kBoxiSlam;
  const std::size_t n = Frames(0.8);
  Sig s(n, 0.0f);
  Thump(s, 0, 140.0f, 38.0f, 0.12f, 0.16f, 1.0f, 3.5f, Seed(name, 1));
  Thump(s, Frames(0.025), 120.0f, 42.0f, 0.1f, 0.12f, 0.7f, 3.0f, Seed(name, 2));
  Sig crunch = Noise(n, Seed(name, 3), true);
  SvfApply(crunch, Svf::Low, Track(n, {{0.0f, 4000.0f}, {0.2f, 700.0f}, {0.8f, 250.0f}}), 0.9f);
  Shape(crunch, 0.001f, 0.09f);
  Add(s, crunch, 0, 0.7f);
  Partial(s, 0, 430.0f, 0.25f, 0.0005f, 0.12f, Seed(name, 4));
  Partial(s, 0, 1130.0f, 0.15f, 0.0005f, 0.07f, Seed(name, 5));
  return FinishWithEcho(s, name, 0.95f, 0.09f, 0.25f, 0.2f);
}

AudioClip MakeBoxiPunch() {
  // A haymaker: air rushing past, then a meaty blow with a knock of iron.
  const char* name = GameSounds::kBoxiPunch;
  const std::size_t n = Frames(0.55);
  Sig air = Noise(n, Seed(name, 1));
  SvfApply(air, Svf::Band, Track(n, {{0.0f, 500.0f}, {0.12f, 1800.0f}, {0.2f, 700.0f}}), 1.4f);
  Mul(air, Track(n, {{0.0f, 0.05f}, {0.1f, 0.9f}, {0.14f, 0.2f}, {0.55f, 0.01f}}));
  Sig s(n, 0.0f);
  Add(s, air, 0, 0.5f);
  const std::size_t hit = Frames(0.11);
  Thump(s, hit, 180.0f, 55.0f, 0.06f, 0.09f, 1.0f, 4.0f, Seed(name, 2));
  Burst(s, hit, 900.0f, 0.9f, 0.6f, 0.0005f, 0.03f, Seed(name, 3));
  Partial(s, hit, 760.0f, 0.2f, 0.0005f, 0.05f, Seed(name, 4));
  return Finish(s, name, 0.9f);
}

AudioClip MakeBoxiQuake() {
  // The leap comes down: a huge low boom that rolls away, with rubble pattering after it.
  const char* name = GameSounds::kBoxiQuake;
  const std::size_t n = Frames(1.3);
  Sig s(n, 0.0f);
  Thump(s, 0, 110.0f, 28.0f, 0.3f, 0.35f, 1.0f, 3.0f, Seed(name, 1));
  Sig rumble = Noise(n, Seed(name, 2), true);
  SvfApply(rumble, Svf::Low, Track(n, {{0.0f, 900.0f}, {0.4f, 180.0f}, {1.3f, 90.0f}}), 1.1f);
  Mul(rumble, Track(n, {{0.0f, 1.0f}, {0.5f, 0.6f}, {1.3f, 0.01f}}));
  Add(s, rumble, 0, 0.9f);
  SynthRandom r(Seed(name, 3));
  for (uint32_t i = 0; i < 9; ++i) {
    const float at = 0.12f + 0.09f * static_cast<float>(i) + 0.03f * r.NextFloat();
    Burst(s, Frames(at), 1500.0f + 1200.0f * r.NextFloat(), 1.5f, 0.25f, 0.0005f, 0.012f, Seed(name, 10 + i));
  }
  return FinishWithEcho(s, name, 0.95f, 0.14f, 0.3f, 0.25f);
}

AudioClip MakeBoxiClang() {
  // A shot ringing off an iron band: a bright inharmonic ping over a short tick.
  const char* name = GameSounds::kBoxiClang;
  Sig s(Frames(0.4), 0.0f);
  Burst(s, 0, 4200.0f, 1.2f, 0.5f, 0.0002f, 0.004f, Seed(name, 1));
  Partial(s, 0, 1870.0f, 0.45f, 0.0003f, 0.07f, Seed(name, 2));
  Partial(s, 0, 2960.0f, 0.3f, 0.0003f, 0.05f, Seed(name, 3));
  Partial(s, 0, 4410.0f, 0.18f, 0.0003f, 0.03f, Seed(name, 4));
  return Finish(s, name, 0.55f);
}

AudioClip MakeBoxiLid() {
  // A heavy lid: a wooden slam with the rattle of its hinge and lock.
  const char* name = GameSounds::kBoxiLid;
  Sig s(Frames(0.45), 0.0f);
  Thump(s, 0, 210.0f, 80.0f, 0.04f, 0.06f, 1.0f, 2.5f, Seed(name, 1));
  Burst(s, 0, 650.0f, 1.1f, 0.8f, 0.0005f, 0.025f, Seed(name, 2));
  for (uint32_t i = 0; i < 3; ++i) {
    Partial(s, Frames(0.03 + 0.045 * i), 1650.0f + 260.0f * static_cast<float>(i), 0.15f, 0.0003f, 0.02f,
            Seed(name, 3 + i));
  }
  return Finish(s, name, 0.8f);
}

AudioClip MakeBoxiCreak() {
  // The crate giving way: wood groaning under strain, a slow pitch bend through a narrow band.
  const char* name = GameSounds::kBoxiCreak;
  const std::size_t n = Frames(1.0);
  Sig s(n, 0.0f);
  Sig hz = Track(n, {{0.0f, 95.0f}, {0.5f, 140.0f}, {1.0f, 70.0f}});
  Vibrato(hz, 23.0f, 60.0f);
  AddWave(s, Waveform::Saw, hz, 0.6f, Seed(name, 1));
  SvfApply(s, Svf::Band, Track(n, {{0.0f, 600.0f}, {0.5f, 1100.0f}, {1.0f, 500.0f}}), 4.0f);
  Sig grain = Noise(n, Seed(name, 2));
  SvfApply(grain, Svf::Band, 2400.0f, 2.0f);
  Add(s, grain, 0, 0.15f);
  Drive(s, 1.5f);
  Mul(s, Track(n, {{0.0f, 0.05f}, {0.15f, 1.0f}, {0.75f, 0.8f}, {1.0f, 0.01f}}));
  return Finish(s, name, 0.8f, 0.02f);
}

// The box monster's effects, registered and listed with the others.
const std::array<Entry, 6> kBoxiEffects = {{
    {GameSounds::kBoxiSlam, MakeBoxiSlam},
    {GameSounds::kBoxiPunch, MakeBoxiPunch},
    {GameSounds::kBoxiQuake, MakeBoxiQuake},
    {GameSounds::kBoxiClang, MakeBoxiClang},
    {GameSounds::kBoxiLid, MakeBoxiLid},
    {GameSounds::kBoxiCreak, MakeBoxiCreak},
}};

AudioClip MakeToiletFlush() {
  // A flush turned into a roar: rushing water swirling down a band, big gurgles bubbling under
  // it and a throaty growl.
  const char* name = GameSounds::kToiletFlush;
  const std::size_t n = Frames(1.3);
  Sig s = Noise(n, Seed(name, 1));
  SvfApply(s, Svf::Band, Track(n, {{0.0f, 600.0f}, {0.4f, 1800.0f}, {1.3f, 300.0f}}), 1.1f);
  for (uint32_t i = 0; i < 9; ++i) {
    const float at = 0.08f + 0.12f * static_cast<float>(i);
    const std::size_t start = Frames(at);
    const std::size_t len = std::min(n - start, Frames(0.09));
    Sig bub(len, 0.0f);
    AddWave(bub, Waveform::Sine, Glide(len, 260.0f + 70.0f * static_cast<float>(i % 4), 620.0f, 0.06f), 1.0f,
            Seed(name, 10 + i));
    Shape(bub, 0.004f, 0.025f);
    Add(s, bub, start, 0.5f);
  }
  Sig growl(n, 0.0f);
  AddWave(growl, Waveform::Saw, Track(n, {{0.0f, 70.0f}, {0.3f, 95.0f}, {1.3f, 60.0f}}), 0.6f, Seed(name, 2));
  SvfApply(growl, Svf::Low, 500.0f, 1.4f);
  Add(s, growl, 0, 0.9f);
  Drive(s, 1.6f);
  Mul(s, Track(n, {{0.0f, 0.05f}, {0.06f, 1.0f}, {0.8f, 0.8f}, {1.3f, 0.01f}}));
  return FinishWithEcho(s, name, 0.9f, 0.12f, 0.25f, 0.2f);
}

AudioClip MakeGroundRumble() {
  // The street giving way: a long low rumble swelling up, stones cracking through it.
  const char* name = GameSounds::kGroundRumble;
  const std::size_t n = Frames(1.8);
  Sig s = Noise(n, Seed(name, 1), true);
  SvfApply(s, Svf::Low, Track(n, {{0.0f, 120.0f}, {1.0f, 420.0f}, {1.8f, 150.0f}}), 1.3f);
  Thump(s, 0, 80.0f, 38.0f, 0.4f, 0.35f, 0.8f, 2.5f, Seed(name, 2));
  for (uint32_t i = 0; i < 10; ++i) {
    Burst(s, Frames(0.1 + 0.15 * static_cast<double>(i)), 1500.0f + 300.0f * static_cast<float>(i % 3), 1.5f,
          0.35f, 0.0005f, 0.02f, Seed(name, 3 + i));
  }
  Drive(s, 1.4f);
  Mul(s, Track(n, {{0.0f, 0.3f}, {0.05f, 1.0f}, {1.2f, 0.9f}, {1.8f, 0.01f}}));
  return Finish(s, name, 0.9f, 0.02f);
}

AudioClip MakeLaserBlast() {
  // A cannon's laser: a bright falling zap over a crackle, with a thump as it lands.
  const char* name = GameSounds::kLaserBlast;
  const std::size_t n = Frames(0.6);
  Sig s(n, 0.0f);
  AddWave(s, Waveform::Square, Glide(n, 2400.0f, 300.0f, 0.35f), 0.45f, Seed(name, 1), 0.3f);
  AddWave(s, Waveform::Saw, Glide(n, 1800.0f, 220.0f, 0.4f), 0.35f, Seed(name, 2));
  SvfApply(s, Svf::Low, Track(n, {{0.0f, 6000.0f}, {0.5f, 900.0f}}), 1.0f);
  Sig crackle = Noise(n, Seed(name, 3));
  SvfApply(crackle, Svf::High, 3500.0f, 0.9f);
  Add(s, crackle, 0, 0.25f);
  Thump(s, Frames(0.05), 160.0f, 50.0f, 0.12f, 0.1f, 0.7f, 2.0f, Seed(name, 4));
  Mul(s, Track(n, {{0.0f, 0.2f}, {0.01f, 1.0f}, {0.25f, 0.6f}, {0.6f, 0.01f}}));
  return Finish(s, name, 0.85f);
}

AudioClip MakeGroundSlam() {
  // A porcelain fist into the street: a short heavy boom, a crack and a spray of gravel.
  const char* name = GameSounds::kGroundSlam;
  const std::size_t n = Frames(0.7);
  Sig s(n, 0.0f);
  Thump(s, 0, 130.0f, 42.0f, 0.12f, 0.14f, 1.0f, 3.0f, Seed(name, 1));
  Burst(s, 0, 2600.0f, 0.9f, 0.7f, 0.0003f, 0.015f, Seed(name, 2));
  Sig gravel = Noise(n, Seed(name, 3), true);
  SvfApply(gravel, Svf::Band, 1400.0f, 0.8f);
  Shape(gravel, 0.004f, 0.12f);
  Add(s, gravel, 0, 0.5f);
  return Finish(s, name, 0.95f);
}

AudioClip MakeBeamBlast() {
  // The beam: a charged roar that holds for the whole burn, its hum wavering, sizzling on top.
  const char* name = GameSounds::kBeamBlast;
  const std::size_t n = Frames(1.9);
  Sig s(n, 0.0f);
  Sig hz = Track(n, {{0.0f, 90.0f}, {0.1f, 130.0f}, {1.9f, 110.0f}});
  Vibrato(hz, 9.0f, 40.0f);
  AddWave(s, Waveform::Saw, hz, 0.5f, Seed(name, 1));
  AddWave(s, Waveform::Square, hz, 0.3f, Seed(name, 2), 0.4f);
  SvfApply(s, Svf::Low, Track(n, {{0.0f, 3000.0f}, {0.2f, 1500.0f}, {1.9f, 1100.0f}}), 1.5f);
  Sig sizzle = Noise(n, Seed(name, 3));
  SvfApply(sizzle, Svf::Band, 4200.0f, 1.2f);
  Add(s, sizzle, 0, 0.35f);
  Thump(s, 0, 200.0f, 60.0f, 0.1f, 0.12f, 0.8f, 2.0f, Seed(name, 4));
  Drive(s, 2.0f);
  Mul(s, Track(n, {{0.0f, 0.3f}, {0.02f, 1.0f}, {1.6f, 0.85f}, {1.9f, 0.01f}}));
  return Finish(s, name, 0.85f, 0.02f);
}

// The toilet head's effects, registered and listed with the others.
const std::array<Entry, 5> kToiletEffects = {{
    {GameSounds::kToiletFlush, MakeToiletFlush},
    {GameSounds::kGroundRumble, MakeGroundRumble},
    {GameSounds::kLaserBlast, MakeLaserBlast},
    {GameSounds::kGroundSlam, MakeGroundSlam},
    {GameSounds::kBeamBlast, MakeBeamBlast},
}};

template <std::size_t N>
std::vector<std::string> NamesOf(const std::array<Entry, N>& entries) {
  std::vector<std::string> names;
  for (const Entry& e : entries) names.emplace_back(e.name);
  return names;
}

}  // namespace

void GameSounds::RegisterAll() {
  auto registerAll = [](const auto& entries) {
    for (const Entry& e : entries)
      if (!ClipLibrary::IsRegistered(e.name)) ClipLibrary::Register(e.name, e.make);
  };
  registerAll(kMusic);
  registerAll(kEffects);
  registerAll(kSpiderEffects);
  registerAll(kBoxiEffects);
  registerAll(kToiletEffects);
}

const std::vector<std::string>& GameSounds::MusicNames() {
  static const std::vector<std::string> names = NamesOf(kMusic);
  return names;
}

const std::vector<std::string>& GameSounds::EffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = NamesOf(kEffects);
    for (std::string& n : NamesOf(kSpiderEffects)) all.push_back(std::move(n));
    for (std::string& n : NamesOf(kBoxiEffects)) all.push_back(std::move(n));
    for (std::string& n : NamesOf(kToiletEffects)) all.push_back(std::move(n));
    return all;
  }();
  return names;
}

std::vector<std::string> GameSounds::AllNames() {
  std::vector<std::string> all = MusicNames();
  all.insert(all.end(), EffectNames().begin(), EffectNames().end());
  return all;
}

}  // namespace game
