#include "engine/audio/DemoClips.h"

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Instrument.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SynthRandom.h"

namespace engine::audio {

namespace {

AudioClip MakeCoin() {
  // A bright square blip a fifth below, then the long chime note, with a short echo sparkle.
  Instrument tone;
  tone.wave = Waveform::Square;
  tone.duty = 0.5f;
  tone.envelope = Envelope(0.002f, 0.05f, 0.6f, 0.05f);
  tone.filter = Filter::LowPass(6000.0f);
  tone.gain = 0.5f;
  Instrument chime = tone;
  chime.envelope = Envelope(0.002f, 0.3f, 0.0f, 0.05f);
  AudioBuffer buf(1, AudioBuffer::SecondsToFrames(0.45));
  const uint32_t seed = SynthRandom::Hash(kDemoCoin);
  tone.Play(buf, 0, Instrument::MidiToHz(83), 0.06f, 1.0f, seed);                                       // B5
  chime.Play(buf, AudioBuffer::SecondsToFrames(0.07), Instrument::MidiToHz(88), 0.3f, 1.0f, seed + 1);  // E6
  buf.Echo(0.09f, 0.3f, 0.25f, false);
  buf.Normalize(0.8f);
  buf.TrimTail();
  return buf.ToClip(kDemoCoin, false);
}

AudioClip MakeClick() {
  // A tick of filtered noise over a very short high sine: crisp but not harsh.
  Instrument tick;
  tick.noiseMix = 0.5f;
  tick.wave = Waveform::Sine;
  tick.sweepFrom = 1.5f;
  tick.sweepSeconds = 0.01f;
  tick.envelope = Envelope(0.0008f, 0.018f, 0.0f, 0.006f);
  tick.filter = Filter::BandPass(3200.0f, 1.2f);
  tick.gain = 1.0f;
  AudioBuffer buf(1, tick.TailFrames(0.02f));
  tick.Play(buf, 0, 2400.0f, 0.02f, 1.0f, SynthRandom::Hash(kDemoClick));
  buf.Normalize(0.7f);
  buf.TrimTail();
  return buf.ToClip(kDemoClick, false);
}

AudioClip MakeLoop() {
  Sequencer seq(120.0f, 2);
  int kick = seq.AddTrack(Instrument::Kick(), 0.9f);
  int snare = seq.AddTrack(Instrument::Snare(), 0.5f, 0.1f);
  int hat = seq.AddTrack(Instrument::HiHat(), 0.25f, -0.3f);
  int bass = seq.AddTrack(Instrument::Bass(), 0.45f);
  int lead = seq.AddTrack(Instrument::Lead(), 0.3f, 0.2f);
  int pad = seq.AddTrack(Instrument::Pad(), 0.3f, -0.1f);
  seq.AddPattern(kick, "X... x... X... x.x.", 36);
  seq.AddPattern(snare, ".... X... .... X..o", 38);
  seq.AddPattern(hat, "x.xo x.xo x.xo x.xx", 42);
  seq.AddMelody(bass, "A1 - . A2 . A1 . A2 A1 - . A2 . A1 G1 G2 | F1 - . F2 . F1 . F2 G1 - . G2 . G1 E2 G2",
                0.9f);
  seq.AddMelody(lead, "E4 - . A4 . C5 - B4 | A4 - . . E4 . G4 - | F4 - . A4 . C5 . D5 | E5 - - - . . . .",
                0.7f);
  seq.SetTrackEcho(lead, 3.0f, 0.35f, 0.3f);
  seq.AddChord(pad, 0, 15.0f, {57, 60, 64}, 0.7f);   // A minor
  seq.AddChord(pad, 16, 15.0f, {53, 57, 60}, 0.7f);  // F major
  return seq.Render(kDemoLoop);
}

}  // namespace

void RegisterDemoClips() {
  // Registering again would drop clips already generated, so only fill in what is missing.
  if (!ClipLibrary::IsRegistered(kDemoCoin)) ClipLibrary::Register(kDemoCoin, MakeCoin);
  if (!ClipLibrary::IsRegistered(kDemoClick)) ClipLibrary::Register(kDemoClick, MakeClick);
  if (!ClipLibrary::IsRegistered(kDemoLoop)) ClipLibrary::Register(kDemoLoop, MakeLoop);
}

}  // namespace engine::audio
