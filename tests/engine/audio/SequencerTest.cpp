#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/DemoClips.h"
#include "engine/audio/Instrument.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SignalChecks.h"

using namespace engine::audio;

namespace {

// A loop built to stress the seam: a pad chord and an echoing lead whose tails run past the
// end, noise hats on the last step, and nothing that starts on step 0 except a kick.
Sequencer SeamStressLoop(float bpm, int bars) {
  Sequencer seq(bpm, bars);
  int kick = seq.AddTrack(Instrument::Kick(), 0.9f);
  int hat = seq.AddTrack(Instrument::HiHat(), 0.3f, -0.4f);
  int lead = seq.AddTrack(Instrument::Lead(), 0.4f, 0.3f);
  int pad = seq.AddTrack(Instrument::Pad(), 0.4f);
  seq.AddPattern(kick, "X... .... x... ....", 36);
  seq.AddPattern(hat, "..x. ..x. ..x. .xxx", 42);
  seq.AddMelody(lead, ". . . . . . . . . . . . E5 - G5 A5");
  seq.SetTrackEcho(lead, 3.0f, 0.5f, 0.5f);
  seq.AddChord(pad, seq.TotalSteps() - 4, 4.0f, {57, 60, 64});
  return seq;
}

}  // namespace

TEST(SequencerTest, LoopIsAWholeNumberOfBars) {
  for (float bpm : {120.0f, 97.0f, 143.5f}) {
    SCOPED_TRACE(bpm);
    Sequencer seq(bpm, 3);
    const std::size_t bar = seq.FramesPerStep() * static_cast<std::size_t>(seq.stepsPerBar());
    AudioClip clip = SeamStressLoop(bpm, 3).Render("bars");
    EXPECT_EQ(clip.FrameCount(), 3 * bar);
    EXPECT_EQ(clip.channels, 2);
    EXPECT_TRUE(clip.loop);
    // Step rounding keeps the tempo within 0.1%.
    double barSeconds = static_cast<double>(bar) / AudioClip::kSampleRate;
    EXPECT_NEAR(barSeconds, 4 * 60.0 / bpm, 4 * 60.0 / bpm * 0.001);
  }
}

TEST(SequencerTest, TailsPastTheEndWrapAndTheSeamIsSmooth) {
  AudioClip clip = SeamStressLoop(120.0f, 2).Render("seam");
  // The pad and echoes started near the end are still sounding at the start of the loop.
  const std::size_t stepFrames = Sequencer(120.0f, 2).FramesPerStep();
  EXPECT_GT(audiotest::ClipRms(clip, stepFrames / 2, stepFrames * 2), 300.0);
  EXPECT_TRUE(audiotest::JoinsSmoothly(clip));
}

TEST(SequencerTest, SeamCheckCatchesACutNote) {
  // Guard for the check itself: a sustained tone cut mid-cycle clicks.
  AudioBuffer buf(1, 10000);
  Oscillator osc(Waveform::Sine);
  for (std::size_t i = 0; i < buf.frames(); ++i) buf.At(i, 0) = 0.8f * osc.Next(230.0f);
  EXPECT_FALSE(audiotest::JoinsSmoothly(buf.ToClip("cut", true)));
}

TEST(SequencerTest, SameNameSameSamplesAndNoiseFollowsTheName) {
  AudioClip a = SeamStressLoop(120.0f, 1).Render("alpha");
  AudioClip b = SeamStressLoop(120.0f, 1).Render("alpha");
  AudioClip c = SeamStressLoop(120.0f, 1).Render("beta");
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
}

TEST(SequencerTest, DenseLoudMixStaysInRangeWithoutFlatTops) {
  Sequencer seq(140.0f, 1);
  for (int i = 0; i < 6; ++i) {
    int t = seq.AddTrack(Instrument::Bass(), 2.0f);
    seq.AddPattern(t, "X-X-X-X-X-X-X-X-", 33 + i);
  }
  AudioClip clip = seq.Render("loud", 0.9f);
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Scaled to the peak instead of saturating.
  EXPECT_NEAR(peak, 0.9 * 32767, 2.0);
}

TEST(SequencerTest, PatternsAndMelodiesPlaceNotes) {
  Sequencer seq(120.0f, 1);
  int t = seq.AddTrack(Instrument::Pluck());
  seq.AddPattern(t, "X-.. x... | o...", 40);  // 12 cells repeated over 16 steps
  const auto& notes = seq.tracks()[t].notes;
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].step, 0);
  EXPECT_FLOAT_EQ(notes[0].lengthSteps, 2.0f);
  EXPECT_FLOAT_EQ(notes[0].velocity, 1.0f);
  EXPECT_EQ(notes[1].step, 4);
  EXPECT_FLOAT_EQ(notes[2].velocity, 0.4f);
  EXPECT_EQ(notes[2].step, 8);
  EXPECT_EQ(notes[3].step, 12);  // the pattern repeats, hold included
  EXPECT_FLOAT_EQ(notes[3].lengthSteps, 2.0f);

  int m = seq.AddTrack(Instrument::Lead());
  seq.AddMelody(m, "C4 - - G3 . Bb3 zz F#5", 0.5f);
  const auto& mel = seq.tracks()[m].notes;
  ASSERT_GE(mel.size(), 4u);
  EXPECT_FLOAT_EQ(mel[0].midi, 60.0f);
  EXPECT_FLOAT_EQ(mel[0].lengthSteps, 3.0f);
  EXPECT_FLOAT_EQ(mel[1].midi, 55.0f);
  EXPECT_FLOAT_EQ(mel[2].midi, 58.0f);
  EXPECT_FLOAT_EQ(mel[3].midi, 78.0f);  // the bad token became a rest
  EXPECT_EQ(mel[3].step, 7);
}

TEST(SequencerTest, NoteNamesParse) {
  struct Case {
    const char* token;
    int midi;
  };
  for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb2", 46}, Case{"c-1", 0},
                        Case{"G9", 127}, Case{"H4", -1}, Case{"C", -1}, Case{"C44", -1}, Case{"", -1}}) {
    EXPECT_EQ(Sequencer::ParseNoteName(c.token), c.midi) << c.token;
  }
}

TEST(SequencerTest, BadInputIsIgnored) {
  Sequencer seq(std::nanf(""), 0);  // falls back to a sane tempo and one bar
  EXPECT_EQ(seq.bars(), 1);
  EXPECT_GT(seq.FramesPerStep(), 0u);
  seq.AddNote(5, 0, 1.0f, 60.0f);  // no such track
  int t = seq.AddTrack(Instrument::Lead());
  seq.AddNote(t, -1, 1.0f, 60.0f);
  seq.AddNote(t, seq.TotalSteps(), 1.0f, 60.0f);
  seq.AddNote(t, 0, std::nanf(""), 60.0f);
  seq.AddNote(t, 0, 1.0f, INFINITY);
  EXPECT_TRUE(seq.tracks()[t].notes.empty());
  AudioClip silent = seq.Render("empty");
  EXPECT_EQ(silent.FrameCount(), seq.LoopFrames());
  for (int16_t s : silent.samples) ASSERT_EQ(s, 0);
}
