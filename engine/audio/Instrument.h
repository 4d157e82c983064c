#pragma once
// A voice patch: oscillator (with optional unison detune and noise blend), pitch sweep relative to
// the played note, vibrato, ADSR, filter and drive. The sequencer plays tracks through patches;
// sound effects play single notes through them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Filter.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/PitchSweep.h"

namespace engine::audio {

class Instrument {
 public:
  Waveform wave = Waveform::Sine;
  float duty = 0.5f;         // Square
  float fmRatio = 2.0f;      // Fm modulator / carrier
  float fmIndex = 1.0f;      // Fm depth at note-on (radians)
  float fmIndexEnd = 1.0f;   // Fm depth it decays to over the envelope's decay (brighter attack)
  int unison = 1;            // 1..4 detuned copies of the oscillator
  float detuneCents = 0.0f;  // spread between unison copies
  float noiseMix = 0.0f;     // 0 = pure tone, 1 = pure white noise
  // Pitch glide as multiples of the played frequency: from sweepFrom to sweepTo over sweepSeconds.
  float sweepFrom = 1.0f;
  float sweepTo = 1.0f;
  float sweepSeconds = 0.0f;
  SweepCurve sweepCurve = SweepCurve::Exponential;
  float vibratoHz = 0.0f;
  float vibratoCents = 0.0f;
  Envelope envelope;
  Filter filter;
  float drive = 0.0f;  // > 0 saturates the voice (tanh)
  float gain = 1.0f;

  // Renders one mono voice (release tail included) into `out`, replacing its contents.
  void RenderNote(float frequencyHz, float gateSeconds, float velocity, uint32_t seed,
                  std::vector<float>& out) const;
  // Renders a note and adds it to `buffer` at `startFrame`, panned (-1 left .. 1 right).
  void Play(AudioBuffer& buffer, std::size_t startFrame, float frequencyHz, float gateSeconds, float velocity,
            uint32_t seed, float pan = 0.0f, bool wrap = false) const;
  std::size_t TailFrames(float gateSeconds) const;

  static float MidiToHz(float note);
  // Left and right gains for a pan position (-1 left .. 1 right).
  static void PanGains(float pan, float& left, float& right);

  // Starting points for music tracks and effects.
  static Instrument Kick();
  static Instrument Snare();
  static Instrument HiHat();
  static Instrument Bass();
  static Instrument Lead();
  static Instrument Pad();
  static Instrument Pluck();
  static Instrument Bell();
};

}  // namespace engine::audio
