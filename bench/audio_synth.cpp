// Synthesis speed of a dense 16-bar music loop (drums, bass, echoing lead, pad chords) against a
// baseline of writing the same stereo frames from a plain sine table. Budget: 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/audio/Oscillator.h"
#include "engine/audio/Sequencer.h"

using namespace engine::audio;

namespace {

// Builds and renders the loop under test, and times it against a sine fill of the same length. One
// benchmark writes the sine frames, the other composes and renders a whole clip in each iteration,
// and the reporter in main joins them: it keeps the baseline's time in a global and prints each
// later result as a multiple of it. The baseline therefore has to run first.
AudioClip SixteenBars(bool varied) {
  Sequencer seq(120.0f, 16);
  int kick = seq.AddTrack(Instrument::Kick(), 0.9f);
  int snare = seq.AddTrack(Instrument::Snare(), 0.5f, 0.1f);
  int hat = seq.AddTrack(Instrument::HiHat(), 0.25f, -0.3f);
  int bass = seq.AddTrack(Instrument::Bass(), 0.45f);
  int lead = seq.AddTrack(Instrument::Lead(), 0.3f, 0.2f);
  int pad = seq.AddTrack(Instrument::Pad(), 0.3f, -0.1f);
  seq.AddPattern(kick, "X... x... X... x.x.", 36);
  seq.AddPattern(snare, ".... X... .... X..o", 38);
  seq.AddPattern(hat, "x.xo x.xo x.xo x.xx", 42);
  seq.SetTrackEcho(lead, 3.0f, 0.35f, 0.3f);
  for (int bar = 0; bar < 16; ++bar) {
    // `varied` gives every bar its own pitches, so no voice render is reused.
    float shift = varied ? 0.01f * bar : 0.0f;
    int s = bar * 16;
    // Here i is even, so i % 4 is 0 or 2 and the bass alternates between 33 and 39, plus the
    // shift.
    for (int i = 0; i < 16; i += 2) seq.AddNote(bass, s + i, 1.5f, 33.0f + (i % 4) * 3 + shift, 0.9f);
    for (int i = 0; i < 16; i += 3) seq.AddNote(lead, s + i, 2.0f, 64.0f + i + shift, 0.7f);
    seq.AddChord(pad, s, 15.0f, {57.0f + shift, 60.0f + shift, 64.0f + shift}, 0.7f);
  }
  return seq.Render("bench");
}

// Stays 0 until the baseline has been reported; the reporter then skips the comparison instead of
// dividing by zero.
double gBaselineMs = 0.0;

void BM_SineBaseline(benchmark::State& state) {
  const std::size_t frames = Sequencer(120.0f, 16).LoopFrames();
  std::vector<float> out(frames * 2);
  for (auto _ : state) {
    Oscillator osc(Waveform::Sine);
    // The oscillator advances once per frame, and its one sample goes to both channels of the
    // interleaved pair.
    for (std::size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = osc.Next(220.0f);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_SixteenBarLoop(benchmark::State& state) {
  // Composing the tracks is timed along with the rendering.
  for (auto _ : state) benchmark::DoNotOptimize(SixteenBars(state.range(0) != 0));
}

}  // namespace

// Registered ahead of the loop because benchmarks run in registration order.
BENCHMARK(BM_SineBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenBarLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Reporter : benchmark::ConsoleReporter {
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) {
        // Time per iteration in the benchmark's own unit; both are registered in milliseconds, so
        // the division needs no conversion.
        double ms = r.GetAdjustedRealTime();
        if (r.benchmark_name().find("SineBaseline") != std::string::npos) {
          gBaselineMs = ms;
        } else if (gBaselineMs > 0.0) {
          std::printf("%s: %.1f ms, %.1fx the sine baseline (%.1f ms), budget 100 ms\n",
                      r.benchmark_name().c_str(), ms, ms / gBaselineMs, gBaselineMs);
        }
      }
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
