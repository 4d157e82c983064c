#pragma once
// ADSR amplitude envelope. Attack rises linearly from 0 to 1, decay eases down to the sustain
// level, and release eases from whatever level the gate ended on down to exactly 0, so a voice
// never ends on a step.

#include <cstddef>

namespace engine::audio {

class Envelope {
 public:
  float attack = 0.005f;  // seconds
  float decay = 0.1f;     // seconds
  float sustain = 0.7f;   // level 0..1
  float release = 0.1f;   // seconds

  Envelope() = default;
  Envelope(float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds);

  // Level at `t` seconds after note-on for a note held `gateSeconds`.
  float Level(float t, float gateSeconds) const;
  // Level while the gate is still held.
  float HeldLevel(float t) const;
  // Multiplies `count` samples of a note (sample 0 = note-on) by `gain` times the envelope: the
  // block form of Level() used by the render loops.
  // `firstFrame` is the note frame of samples[0], for rendering a note in blocks.
  void Apply(float* samples, std::size_t count, float gateSeconds, float gain = 1.0f,
             std::size_t firstFrame = 0) const;
  // Length of the sound for a note held `gateSeconds`, release included.
  float TotalSeconds(float gateSeconds) const;
};

}  // namespace engine::audio
