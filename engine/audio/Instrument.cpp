/*
 * Turns a patch and a note into samples. RenderNote() sizes the voice from the envelope, sets up
 * the oscillators and an optional per-sample pitch track, then sends each block through tone,
 * noise, filter, drive and envelope in that order. Play() renders into a scratch buffer and mixes
 * the result into the target with pan gains. Random choices come from the caller's seed, and the
 * patch itself is not modified while rendering.
 */
#include "engine/audio/Instrument.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/SynthRandom.h"

namespace engine::audio {

namespace {
// Sizes the fixed oscillator arrays in RenderNote(), so the voice count must be clamped to it.
constexpr int kMaxUnison = 4;
// Replaces NaN and infinity only; callers clamp afterwards where a range matters, since std::clamp
// would let NaN through.
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// Rational tanh: within 2.5% of the real curve, saturating exactly at +-1 beyond |x| = 3.
inline float FastTanh(float x) {
  // The formula reaches exactly 1 at x = 3 (3 * 36 / 108), so the cut-off joins without a step.
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
}  // namespace

float Instrument::MidiToHz(float note) {
  note = std::clamp(Finite(note, 69.0f), 0.0f, 135.0f);
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

std::size_t Instrument::TailFrames(float gateSeconds) const {
  return AudioBuffer::SecondsToFrames(envelope.TotalSeconds(gateSeconds));
}

void Instrument::RenderNote(float frequencyHz, float gateSeconds, float velocity, uint32_t seed,
                            std::vector<float>& out) const {
  const std::size_t frames = TailFrames(gateSeconds);
  // The oscillators add to what is already there, so the voice must start out as zeros.
  out.assign(frames, 0.0f);
  if (frames == 0) return;
  const float hz = std::clamp(Finite(frequencyHz, 440.0f), 1.0f, 20000.0f);
  const float amp = Finite(velocity, 0.0f) * Finite(gain, 0.0f);
  const int voices = std::clamp(unison, 1, kMaxUnison);
  const float noise = std::clamp(Finite(noiseMix, 0.0f), 0.0f, 1.0f);
  float* dst = out.data();

  SynthRandom random(seed);
  std::array<Oscillator, kMaxUnison> oscs;
  std::array<float, kMaxUnison> detunes{};
  // Carries the tone settings from the setup below to the block loop. It stays unused for pure
  // noise.
  struct {
    const float* hzTrack = nullptr;
    float steadyHz = 0.0f;
    float gain = 0.0f;
  } tone;
  if (noise < 1.0f) {
    // Per-sample frequency only when something moves it; steady notes use one constant.
    static thread_local std::vector<float> freq;
    const bool sweeping = Finite(sweepSeconds, 0.0f) > 0.0f && sweepFrom != sweepTo;
    const bool vibrato = vibratoHz > 0.0f && vibratoCents != 0.0f && std::isfinite(vibratoHz * vibratoCents);
    const float* hzTrack = nullptr;
    // Without a sweep the note rests at sweepTo times its frequency. During a sweep the pitch
    // track takes over and this value is not used.
    float steadyHz = hz * (sweeping ? 1.0f : Finite(sweepTo, 1.0f));
    if (sweeping || vibrato) {
      freq.resize(frames);
      if (sweeping) {
        PitchSweep::Stepper(
            PitchSweep(hz * Finite(sweepFrom, 1.0f), hz * Finite(sweepTo, 1.0f), sweepSeconds, sweepCurve))
            .Fill(freq.data(), frames);
      } else {
        std::fill(freq.begin(), freq.end(), steadyHz);
      }
      if (vibrato) {
        // exp(x) ~ 1 + x for the few cents of a vibrato.
        const float depth = vibratoCents * (0.6931472f / 1200.0f);
        const float lfoStep = vibratoHz / AudioClip::kSampleRate;
        float lfo = 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
          // With 12 cents the depth is about 0.0069, so a 440 Hz note swings roughly 3 Hz either
          // way.
          freq[i] *= 1.0f + depth * Oscillator::Sine(lfo);
          lfo += lfoStep;
          if (lfo >= 1.0f) lfo -= 1.0f;
        }
      }
      hzTrack = freq.data();
    }
    // Voices at scattered phases add up in power rather than amplitude, hence the square root:
    // four voices play at half gain each.
    const float toneGain = (1.0f - noise) / std::sqrt(static_cast<float>(voices));
    const long fmGlide = static_cast<long>(AudioBuffer::SecondsToFrames(envelope.attack + envelope.decay));
    for (int v = 0; v < voices; ++v) {
      Oscillator& osc = oscs[v];
      // Each voice draws its seed and then, in unison, its phase. Reordering these draws changes
      // how an existing seed sounds.
      osc = Oscillator(wave, random.NextU32());
      osc.SetDuty(duty);
      osc.SetFm(fmRatio, fmIndex);
      // At least one frame, because SetFmGlide() ignores a length of 0 and the depth would then
      // never reach fmIndexEnd.
      if (wave == Waveform::Fm && fmIndexEnd != fmIndex) osc.SetFmGlide(fmIndexEnd, std::max(1L, fmGlide));
      // Unison copies start at scattered phases so they do not sum into one louder wave.
      osc.Reset(voices > 1 ? random.NextFloat() : 0.0f);
      float spread = voices > 1 ? (static_cast<float>(v) / static_cast<float>(voices - 1) - 0.5f) : 0.0f;
      // Spreads the voices evenly around the note: three voices at 14 cents land at -7, 0 and +7
      // cents.
      detunes[v] = std::pow(2.0f, Finite(detuneCents, 0.0f) * spread / 1200.0f);
    }
    tone.gain = toneGain;
    tone.hzTrack = hzTrack;
    tone.steadyHz = steadyHz;
  }
  Oscillator noiseOsc(Waveform::WhiteNoise, random.NextU32() ^ 0x5bd1e995u);
  // Work on a copy: this method is const, and each note must start with an empty filter history.
  Filter voiceFilter = filter;
  voiceFilter.Reset();
  const bool driven = drive > 0.01f && std::isfinite(drive);
  // Scales the curve so that an input of 1 still comes out as 1: drive 1.5 gives FastTanh = 0.929
  // and a factor of 1.077. The 0.01 threshold keeps the divisor away from zero.
  const float driveNorm = driven ? 1.0f / FastTanh(drive) : 1.0f;

  // Every stage runs block by block so a long note stays in the L1 cache between stages.
  constexpr std::size_t kBlock = 1024;
  // 2500 frames run as 1024, 1024 and 452. Oscillators and filter keep their own state between
  // blocks, while the pitch track and envelope need `at` to find their place.
  for (std::size_t at = 0; at < frames; at += kBlock) {
    const std::size_t n = std::min(kBlock, frames - at);
    float* block = dst + at;
    if (noise < 1.0f) {
      const float* hzBlock = tone.hzTrack ? tone.hzTrack + at : nullptr;
      for (int v = 0; v < voices; ++v)
        oscs[v].Render(block, n, hzBlock, tone.steadyHz, detunes[v], tone.gain);
    }
    if (noise > 0.0f) noiseOsc.Render(block, n, nullptr, 0.0f, 1.0f, noise);
    voiceFilter.ProcessBlock(block, n);
    // Drive comes before the envelope, so velocity and fade-out change the loudness but not the
    // amount of distortion.
    if (driven) {
      for (std::size_t i = 0; i < n; ++i) block[i] = FastTanh(drive * block[i]) * driveNorm;
    }
    envelope.Apply(block, n, gateSeconds, amp, at);
  }
}

void Instrument::Play(AudioBuffer& buffer, std::size_t startFrame, float frequencyHz, float gateSeconds,
                      float velocity, uint32_t seed, float pan, bool wrap) const {
  // One buffer per thread, kept between notes to save allocations; RenderNote() replaces its
  // contents.
  static thread_local std::vector<float> scratch;
  RenderNote(frequencyHz, gateSeconds, velocity, seed, scratch);
  float left = 1.0f, right = 1.0f;
  PanGains(pan, left, right);
  buffer.MixMono(scratch.data(), scratch.size(), startFrame, left, right, wrap);
}

// Pan maps to an angle from 0 to a quarter turn: centre gives 1 and 1, hard left gives 1.414 and
// 0.
void Instrument::PanGains(float pan, float& left, float& right) {
  // Equal-power, scaled so the centre keeps unity gain on both sides.
  float p = (std::clamp(Finite(pan, 0.0f), -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  left = std::cos(p) * 1.4142136f;
  right = std::sin(p) * 1.4142136f;
}

// Note 36 starts near 229 Hz and drops to 65 Hz within 0.09 s, which makes the thump. Sustain 0
// lets it die away even if the gate stays open.
Instrument Instrument::Kick() {
  Instrument k;
  k.wave = Waveform::Sine;
  k.sweepFrom = 3.5f;
  k.sweepTo = 1.0f;
  k.sweepSeconds = 0.09f;
  k.envelope = Envelope(0.002f, 0.18f, 0.0f, 0.05f);
  k.drive = 1.5f;
  return k;
}

Instrument Instrument::Snare() {
  Instrument s;
  s.wave = Waveform::Triangle;
  s.noiseMix = 0.7f;
  s.sweepFrom = 1.6f;
  s.sweepSeconds = 0.03f;
  s.envelope = Envelope(0.001f, 0.14f, 0.0f, 0.05f);
  s.filter = Filter::BandPass(1800.0f, 0.8f);
  s.gain = 1.6f;
  return s;
}

// Pure noise skips the oscillator setup, so the played note has no effect on the sound.
Instrument Instrument::HiHat() {
  Instrument h;
  h.noiseMix = 1.0f;
  h.envelope = Envelope(0.001f, 0.04f, 0.0f, 0.02f);
  h.filter = Filter::HighPass(7000.0f);
  h.gain = 0.9f;
  return h;
}

Instrument Instrument::Bass() {
  Instrument b;
  b.wave = Waveform::Square;
  b.duty = 0.3f;
  b.envelope = Envelope(0.004f, 0.12f, 0.6f, 0.06f);
  b.filter = Filter::LowPass(700.0f);
  // Drive follows the filter, so it puts back some harmonics above the 700 Hz cutoff.
  b.drive = 1.2f;
  return b;
}

Instrument Instrument::Lead() {
  Instrument l;
  l.wave = Waveform::Square;
  l.duty = 0.25f;
  l.unison = 2;
  l.detuneCents = 8.0f;
  l.vibratoHz = 5.5f;
  l.vibratoCents = 12.0f;
  l.envelope = Envelope(0.01f, 0.15f, 0.55f, 0.12f);
  l.filter = Filter::LowPass(4500.0f);
  l.gain = 0.7f;
  return l;
}

// The slow attack matters for short notes: a gate of 0.1 s releases from a level of 0.4, before
// the peak is reached.
Instrument Instrument::Pad() {
  Instrument p;
  p.wave = Waveform::Saw;
  p.unison = 3;
  p.detuneCents = 14.0f;
  p.envelope = Envelope(0.25f, 0.4f, 0.75f, 0.6f);
  p.filter = Filter::LowPass(1400.0f);
  p.gain = 0.45f;
  return p;
}

Instrument Instrument::Pluck() {
  Instrument p;
  p.wave = Waveform::Fm;
  p.fmRatio = 2.0f;
  p.fmIndex = 3.0f;
  p.fmIndexEnd = 0.3f;
  p.envelope = Envelope(0.002f, 0.25f, 0.0f, 0.08f);
  return p;
}

// The ratio is not a whole number, so the overtones are inharmonic: a 440 Hz note gets sidebands
// at 1100 and 1980 Hz, among others.
Instrument Instrument::Bell() {
  Instrument b;
  b.wave = Waveform::Fm;
  b.fmRatio = 3.5f;
  b.fmIndex = 2.5f;
  b.fmIndexEnd = 0.6f;
  b.envelope = Envelope(0.002f, 0.6f, 0.0f, 0.2f);
  return b;
}

}  // namespace engine::audio
