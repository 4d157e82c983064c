/*
 * Checks the synthesis building blocks by measuring what they produce. Signals are rendered into
 * plain float vectors and judged by numbers such as RMS, zero-crossing rate, peak and mean, with
 * tolerances where sampling rules out an exact match. Block-wise rendering is compared with the
 * one-sample or closed-form version of the same thing, so the two forms must change together. The
 * helpers take oscillators and filters by value, so a measurement starts from the state passed in
 * and leaves the caller's object untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Filter.h"
#include "engine/audio/Instrument.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/PitchSweep.h"
#include "engine/audio/SignalChecks.h"
#include "engine/audio/SynthRandom.h"

using namespace engine::audio;

namespace {

constexpr int kRate = AudioClip::kSampleRate;

std::vector<float> Generate(Oscillator osc, float hz, int samples) {
  std::vector<float> out(samples);
  for (int i = 0; i < samples; ++i) out[i] = osc.Next(hz);
  return out;
}

// Counts steps from below zero to zero or above. A wave that starts at exactly zero gets no count
// for its first cycle, so callers allow for being slightly off.
int RisingZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  return n;
}

// Steady-state gain of a filter for a sine at `hz`.
double FilterGain(Filter f, float hz) {
  Oscillator osc(Waveform::Sine);
  std::vector<float> in, out;
  for (int i = 0; i < kRate / 2; ++i) {
    float x = osc.Next(hz);
    float y = f.Process(x);
    // The first quarter second is discarded so the filter's start-up transient does not reach the
    // RMS; the second quarter is measured.
    if (i >= kRate / 4) {
      in.push_back(x);
      out.push_back(y);
    }
  }
  return audiotest::Rms(out, 0, out.size()) / audiotest::Rms(in, 0, in.size());
}

}  // namespace

TEST(OscillatorTest, PeriodicWavesRunAtTheirFrequencyAndStayInRange) {
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle, Waveform::Fm}) {
    SCOPED_TRACE(static_cast<int>(w));
    Oscillator osc(w);
    osc.SetFm(1.0f, 0.8f);
    auto s = Generate(osc, 441.0f, kRate);
    // One second is rendered, so the crossing count is the frequency in hertz; the margin of 2
    // covers cycles cut off at either end.
    EXPECT_NEAR(RisingZeroCrossings(s), 441, 2);
    for (float v : s) ASSERT_LE(std::fabs(v), 1.1f);
  }
}

TEST(OscillatorTest, SquareDutySetsTheHighFractionAndStaysCentred) {
  for (float duty : {0.125f, 0.25f, 0.5f}) {
    SCOPED_TRACE(duty);
    Oscillator osc(Waveform::Square);
    osc.SetDuty(duty);
    auto s = Generate(osc, 100.0f, kRate);
    double mean = 0.0;
    // The threshold follows the measured top because the levels move with the duty. With a zero
    // mean, a duty of 0.125 puts the low level at -1/7 of the high one, so half the top separates
    // the two.
    float top = *std::max_element(s.begin(), s.end());
    int high = 0;
    for (float v : s) {
      mean += v;
      high += v > top * 0.5f ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(high) / s.size(), duty, 0.01);
    EXPECT_NEAR(mean / s.size(), 0.0, 0.01);
  }
}

TEST(OscillatorTest, BlockRenderMatchesSampleBySample) {
  std::vector<float> sweep(300);
  for (std::size_t i = 0; i < sweep.size(); ++i) sweep[i] = 200.0f + 10.0f * static_cast<float>(i);
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle,
                     Waveform::WhiteNoise, Waveform::PinkNoise, Waveform::Fm}) {
    SCOPED_TRACE(static_cast<int>(w));
    Oscillator a(w, 9), b(w, 9);
    a.SetDuty(0.3f);
    b.SetDuty(0.3f);
    std::vector<float> block(sweep.size(), 0.0f);
    a.Render(block.data(), 100, sweep.data(), 0.0f, 1.0f, 1.0f);
    // The second call continues where the first stopped, so phase and noise state must survive
    // between blocks; a reset at sample 100 would break the comparison from there on.
    a.Render(block.data() + 100, 200, sweep.data() + 100, 0.0f, 1.0f, 1.0f);
    for (std::size_t i = 0; i < sweep.size(); ++i) ASSERT_FLOAT_EQ(block[i], b.Next(sweep[i])) << i;
  }
}

TEST(OscillatorTest, NoiseIsSeededAndPinkLeansLow) {
  auto a = Generate(Oscillator(Waveform::WhiteNoise, 7), 0, 4096);
  auto b = Generate(Oscillator(Waveform::WhiteNoise, 7), 0, 4096);
  auto c = Generate(Oscillator(Waveform::WhiteNoise, 8), 0, 4096);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  // Pink noise keeps more of its energy below 300 Hz than white noise does.
  auto lowShare = [](Waveform w) {
    auto s = Generate(Oscillator(w, 3), 0, kRate);
    Filter lp = Filter::LowPass(300.0f);
    std::vector<float> low(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) low[i] = lp.Process(s[i]);
    // Dividing by the signal's own total RMS makes this a share, so a difference in loudness
    // between the two noises cannot decide the result.
    return audiotest::Rms(low, 0, low.size()) / audiotest::Rms(s, 0, s.size());
  };
  EXPECT_GT(lowShare(Waveform::PinkNoise), 2.0 * lowShare(Waveform::WhiteNoise));
}

TEST(SynthRandomTest, SameSeedSameStreamAndFloatsInRange) {
  SynthRandom a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    float x = a.NextFloat();
    ASSERT_EQ(x, b.NextFloat());
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
  }
  EXPECT_EQ(SynthRandom::Hash("Demo/Coin"), SynthRandom::Hash("Demo/Coin"));
  EXPECT_NE(SynthRandom::Hash("Demo/Coin"), SynthRandom::Hash("Demo/Coim"));
}

TEST(EnvelopeTest, PeaksAtTheEndOfTheAttackAndReleasesToSilence) {
  // Attack 0.05 s, decay 0.1 s, sustain level 0.5, release 0.2 s. With a 0.4 s gate the decay ends
  // at 0.15, the level holds at 0.5 until 0.4, and silence is reached at 0.6.
  Envelope env(0.05f, 0.1f, 0.5f, 0.2f);
  const float gate = 0.4f;
  float peakT = 0.0f, peak = 0.0f;
  for (int i = 0; i <= 1000; ++i) {
    float t = 0.001f * i;
    float v = env.Level(t, gate);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    if (v > peak) {
      peak = v;
      peakT = t;
    }
  }
  EXPECT_NEAR(peakT, 0.05f, 0.0015f);
  EXPECT_NEAR(peak, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(env.Level(0.0f, gate), 0.0f);
  EXPECT_NEAR(env.Level(0.3f, gate), 0.5f, 1e-4f);  // sustaining
  EXPECT_GT(env.Level(0.59f, gate), 0.0f);
  EXPECT_FLOAT_EQ(env.Level(0.6f, gate), 0.0f);  // gate + release
  EXPECT_FLOAT_EQ(env.Level(5.0f, gate), 0.0f);
  EXPECT_FLOAT_EQ(env.TotalSeconds(gate), 0.6f);
  // The release never rises.
  for (float t = gate; t < 0.6f; t += 0.001f)
    ASSERT_LE(env.Level(t + 0.001f, gate), env.Level(t, gate) + 1e-6f);
}

TEST(EnvelopeTest, BlockFormMatchesLevel) {
  struct Case {
    Envelope env;
    float gate;
  };
  const Case cases[] = {{Envelope(0.02f, 0.05f, 0.6f, 0.1f), 0.2f},
                        {Envelope(0.1f, 0.1f, 0.5f, 0.05f), 0.04f},  // released during the attack
                        {Envelope(0.0f, 0.0f, 1.0f, 0.0f), 0.01f},   // all segments empty
                        {Envelope(0.01f, 0.3f, 0.0f, 0.2f), 0.1f}};
  for (const Case& c : cases) {
    const std::size_t n = AudioBuffer::SecondsToFrames(c.env.TotalSeconds(c.gate)) + 50;
    // Buffers of ones turn Apply's output into the gain curve itself.
    std::vector<float> whole(n, 1.0f), split(n, 1.0f);
    c.env.Apply(whole.data(), n, c.gate, 0.5f);
    // The same envelope applied in uneven blocks.
    for (std::size_t at = 0; at < n; at += 333)
      c.env.Apply(split.data() + at, std::min<std::size_t>(333, n - at), c.gate, 0.5f, at);
    for (std::size_t i = 0; i < n; ++i) {
      // The 0.5 is the gain passed to Apply. The closed form is matched within 2e-4, but split
      // must equal whole to float precision, so block boundaries may not change the result.
      ASSERT_NEAR(whole[i], 0.5f * c.env.Level(static_cast<float>(i) / kRate, c.gate), 2e-4f) << i;
      ASSERT_FLOAT_EQ(split[i], whole[i]) << i;
    }
  }
}

TEST(EnvelopeTest, ShortGateReleasesFromTheLevelReached) {
  Envelope env(0.1f, 0.1f, 0.5f, 0.1f);
  // Released half-way up the attack: no jump to full level, then down to zero.
  EXPECT_NEAR(env.Level(0.05f, 0.05f), 0.5f, 1e-3f);
  EXPECT_LT(env.Level(0.051f, 0.05f), 0.5f);
  EXPECT_FLOAT_EQ(env.Level(0.15f, 0.05f), 0.0f);
}

TEST(PitchSweepTest, CurvesMeetTheirEndsAndTheStepperFollows) {
  PitchSweep lin(800.0f, 200.0f, 0.5f, SweepCurve::Linear);
  PitchSweep expo(800.0f, 200.0f, 0.5f, SweepCurve::Exponential);
  EXPECT_FLOAT_EQ(lin.FrequencyAt(0.0f), 800.0f);
  // The linear midpoint is (800 + 200) / 2 = 500; the exponential one is sqrt(800 * 200) = 400.
  EXPECT_FLOAT_EQ(lin.FrequencyAt(0.25f), 500.0f);
  EXPECT_NEAR(expo.FrequencyAt(0.25f), 400.0f, 0.01f);  // geometric mean
  EXPECT_FLOAT_EQ(expo.FrequencyAt(0.5f), 200.0f);
  EXPECT_FLOAT_EQ(expo.FrequencyAt(3.0f), 200.0f);
  for (const PitchSweep& sweep : {lin, expo}) {
    PitchSweep::Stepper step(sweep);
    for (int i = 0; i < kRate; ++i) {
      // Next has to run on each pass because it advances the stepper, while the comparison is made
      // 50 ms apart. The one-second run is twice the sweep's length, so the hold at 200 Hz is
      // covered too.
      float f = step.Next();
      if (i % 2205 == 0) {
        ASSERT_NEAR(f, sweep.FrequencyAt(static_cast<float>(i) / kRate), 1.0f) << i;
      }
    }
  }
}

TEST(FilterTest, PassesAndStopsTheRightBands) {
  struct Case {
    const char* name;
    Filter filter;
    float passHz;
    float stopHz;
    double passMin;
    double stopMax;
  };
  const Case cases[] = {
      {"lowpass", Filter::LowPass(400.0f), 50.0f, 8000.0f, 0.95, 0.1},
      {"highpass", Filter::HighPass(2000.0f), 12000.0f, 100.0f, 0.9, 0.1},
      {"bandpass below", Filter::BandPass(1000.0f, 4.0f), 1000.0f, 300.0f, 0.95, 0.15},
      {"bandpass above", Filter::BandPass(1000.0f, 4.0f), 1000.0f, 3500.0f, 0.95, 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(FilterGain(c.filter, c.passHz), c.passMin);
    EXPECT_LT(FilterGain(c.filter, c.stopHz), c.stopMax);
  }
}

TEST(InstrumentTest, RenderedNoteFollowsItsEnvelope) {
  Instrument inst;
  inst.wave = Waveform::Sine;
  inst.envelope = Envelope(0.03f, 0.05f, 0.4f, 0.1f);
  std::vector<float> out;
  inst.RenderNote(440.0f, 0.2f, 1.0f, 1, out);
  ASSERT_EQ(out.size(), AudioBuffer::SecondsToFrames(0.3));
  // Loudest 10 ms window sits at the end of the attack.
  const std::size_t win = kRate / 100;
  std::size_t best = 0;
  double bestRms = 0.0;
  // Windows overlap by half and the centre of the loudest is recorded. Steps of 220 samples place
  // the peak to about 5 ms, inside the 10 ms tolerance.
  for (std::size_t at = 0; at + win <= out.size(); at += win / 2) {
    double r = audiotest::Rms(out, at, at + win);
    if (r > bestRms) {
      bestRms = r;
      best = at + win / 2;
    }
  }
  EXPECT_NEAR(static_cast<double>(best) / kRate, 0.03, 0.01);
  // From 120 to 180 ms the note is sustaining: attack and decay are over at 80 ms and the gate
  // ends at 200 ms. A sine at level 0.4 has an RMS of 0.4 / sqrt(2), about 0.283.
  EXPECT_NEAR(audiotest::Rms(out, kRate * 12 / 100, kRate * 18 / 100), 0.4 / std::sqrt(2.0), 0.02);
  EXPECT_LT(audiotest::Rms(out, out.size() - 44, out.size()), 1e-3);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(InstrumentTest, KickDropsInPitch) {
  std::vector<float> out;
  Instrument::Kick().RenderNote(50.0f, 0.2f, 1.0f, 1, out);
  std::vector<float> early(out.begin(), out.begin() + kRate / 25);                  // first 40 ms
  std::vector<float> late(out.begin() + kRate / 10, out.begin() + kRate / 10 * 2);  // 100-200 ms
  // Crossings per second: well above the base early, near it late.
  double earlyHz = RisingZeroCrossings(early) * 25.0;
  // The slice lasts a tenth of a second, so one crossing more or less moves this reading by 10 Hz;
  // the tolerance of 11 accepts four to six crossings.
  double lateHz = RisingZeroCrossings(late) * 10.0;
  EXPECT_GT(earlyHz, 90.0);
  EXPECT_NEAR(lateHz, 50.0, 11.0);
}

TEST(AudioBufferTest, LoudMixesSaturateIntoPcmRangeAndNanBecomesSilence) {
  AudioBuffer buf(2, 2000);
  Instrument loud = Instrument::Bass();
  loud.gain = 3.0f;
  for (int i = 0; i < 12; ++i)
    loud.Play(buf, static_cast<std::size_t>(i) * 100, 110.0f, 0.02f, 2.0f, i, 0.0f, true);
  ASSERT_GT(buf.Peak(), 1.5f);
  buf.At(5, 0) = std::nanf("");
  AudioClip clip = buf.ToClip("loud", false);
  ASSERT_EQ(clip.FrameCount(), 2000u);
  // Samples are interleaved, so frame 5, channel 0 of a stereo clip is element 5 * 2 + 0 = 10.
  EXPECT_EQ(clip.samples[10], 0);
  int16_t hi = *std::max_element(clip.samples.begin(), clip.samples.end());
  int16_t lo = *std::min_element(clip.samples.begin(), clip.samples.end());
  EXPECT_EQ(hi, 32767);
  EXPECT_EQ(lo, -32767);

  buf.Distort(2.0f);
  EXPECT_LE(buf.Peak(), 1.0f);
  buf.Normalize(0.5f);
  EXPECT_NEAR(buf.Peak(), 0.5f, 1e-6f);
}

TEST(AudioBufferTest, TrimTailKeepsTheLastAudibleFrame) {
  AudioBuffer buf(2, 100);
  // Frame 40 is above the threshold in just one channel, which is enough to keep the whole frame;
  // frame 60 at 1e-6 falls below 1e-4 and goes. Frames 0 to 40 remain: 41 frames, 82 samples.
  buf.At(40, 1) = 0.01f;
  buf.At(60, 0) = 1e-6f;
  buf.TrimTail(1e-4f);
  EXPECT_EQ(buf.frames(), 41u);
  EXPECT_EQ(buf.data().size(), 82u);
  AudioBuffer silent(1, 10);
  silent.TrimTail();
  EXPECT_EQ(silent.frames(), 0u);
}

TEST(AudioBufferTest, WrappedMixLandsAtTheStart) {
  AudioBuffer buf(1, 100);
  std::vector<float> ones(30, 1.0f);
  // Thirty samples from frame 90 fill 90 to 99 and carry the other 20 round to frames 0 to 19.
  buf.MixMono(ones.data(), ones.size(), 90, 1.0f, 1.0f, true);
  EXPECT_FLOAT_EQ(buf.At(95, 0), 1.0f);
  EXPECT_FLOAT_EQ(buf.At(19, 0), 1.0f);
  EXPECT_FLOAT_EQ(buf.At(20, 0), 0.0f);
  AudioBuffer cut(1, 100);
  cut.MixMono(ones.data(), ones.size(), 90, 1.0f, 1.0f, false);
  EXPECT_FLOAT_EQ(cut.At(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(cut.At(99, 0), 1.0f);
}

TEST(AudioBufferTest, EchoRepeatsAfterTheDelayAndGrowsATail) {
  AudioBuffer buf(1, 1000);
  buf.At(0, 0) = 1.0f;
  const float delay = 441.0f / kRate;  // 441 frames
  // The first repeat has the 0.8 mix level and each later one is scaled by the 0.5 feedback: 0.8,
  // 0.4, 0.2 at multiples of 441 frames.
  buf.Echo(delay, 0.5f, 0.8f, false);
  ASSERT_GT(buf.frames(), 1000u);
  EXPECT_FLOAT_EQ(buf.At(0, 0), 1.0f);
  EXPECT_NEAR(buf.At(441, 0), 0.8f, 1e-6f);
  EXPECT_NEAR(buf.At(882, 0), 0.4f, 1e-6f);
  EXPECT_NEAR(buf.At(1323, 0), 0.2f, 1e-6f);  // in the grown tail

  // Circular: the repeat of a hit near the end lands near the start.
  AudioBuffer loop(1, 1000);
  loop.At(900, 0) = 1.0f;
  loop.Echo(delay, 0.5f, 1.0f, true);
  EXPECT_EQ(loop.frames(), 1000u);
  // 900 + 441 = 1341 wraps to frame 341, and the next repeat lands at 782 with half the level.
  EXPECT_NEAR(loop.At(341, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(loop.At(782, 0), 0.5f, 1e-6f);
}
