// Tween figures: heap allocations per tween once the pool is warm (against tweens allocated one
// by one with std::function members), and the cost of advancing live tweens (against a plain
// loop that eases and writes the same values through std::function setters). Each tween walks
// its own pooled record (delay, loops, callbacks) where the baseline streams a float and a
// setter, so the budget allows 4 times the bare loop.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine::tween;
namespace Mathf = engine::runtime::Mathf;

namespace {

constexpr int kBatch = 64;
constexpr int kLive = 2000;

struct Target {
  float values[kBatch] = {};
  int completed = 0;
};

// One batch the way game code writes tweens: a getter and setter capturing a pointer and an
// index, an ease, a delay and a completion callback.
void StartBatch(Target& t) {
  for (int i = 0; i < kBatch; ++i) {
    float* v = &t.values[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.05f)
        .SetEase(Ease::OutCubic)
        .SetDelay(0.01f)
        .SetTarget(&t)
        .OnComplete([&t] { ++t.completed; });
  }
}

void RunUntilIdle() {
  while (TweenManager::Instance().ActiveCount() > 0)
    TweenManager::Instance().Update(1.0f / 60.0f, 1.0f / 60.0f);
}

double gPooledAllocsPerTween = -1;
double gHeapAllocsPerTween = -1;
long long gMixedAllocs = -1;

void BM_PooledTweenLifetime(benchmark::State& state) {
  Target t;
  for (int i = 0; i < 4; ++i) {  // warm-up: pool records, active list, free lists
    StartBatch(t);
    RunUntilIdle();
  }
  long long before = bench::Allocations();
  long long tweens = 0;
  for (auto _ : state) {
    StartBatch(t);
    RunUntilIdle();
    tweens += kBatch;
  }
  gPooledAllocsPerTween = static_cast<double>(bench::Allocations() - before) / static_cast<double>(tweens);
}
BENCHMARK(BM_PooledTweenLifetime);

// Records change role on reuse: a pool warmed by plain tweens hands the same records out again
// as sequences of a move and a fade (the damage numbers' shape) and as their steps, in an order
// that changes every round, as a game's mix of tweens does.
void StartSequences(Target& t) {
  for (int i = 0; i < kBatch / 2; i += 2) {
    float* a = &t.values[i];
    float* b = &t.values[i + 1];
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::To([a] { return *a; }, [a](float x) { *a = x; }, 1.0f, 0.05f));
    seq.Append(Tweens::To([b] { return *b; }, [b](float x) { *b = x; }, 0.0f, 0.05f));
    seq.SetEase(Ease::OutQuint).SetTarget(&t);
  }
}

void BM_PooledRecordsChangeRole(benchmark::State& state) {
  TweenManager::Instance().KillAll();
  Target t;
  for (int i = 0; i < 4; ++i) {  // warm-up with plain tweens only
    StartBatch(t);
    StartBatch(t);
    RunUntilIdle();
  }
  long long before = bench::Allocations();
  int round = 0;
  for (auto _ : state) {
    const int lead = round % 3;  // plain tweens before, between or after the sequences
    for (int part = 0; part < 3; ++part) {
      if (part == lead) {
        StartSequences(t);
      } else {
        StartBatch(t);
      }
    }
    RunUntilIdle();
    ++round;
  }
  gMixedAllocs = bench::Allocations() - before;
}
BENCHMARK(BM_PooledRecordsChangeRole);

// The baseline: each tween its own heap object holding std::function members.
struct HeapTween {
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onComplete;
  float start = 0, end = 1, duration = 0.05f, delay = 0.01f, elapsed = 0;
};

void BM_HeapTweenLifetime(benchmark::State& state) {
  Target t;
  std::vector<std::unique_ptr<HeapTween>> live;
  live.reserve(kBatch);
  long long before = bench::Allocations();
  long long tweens = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      float* v = &t.values[i];
      auto tw = std::make_unique<HeapTween>();
      tw->getter = [v] { return *v; };
      tw->setter = [v](float x) { *v = x; };
      tw->onComplete = [&t] { ++t.completed; };
      live.push_back(std::move(tw));
    }
    while (!live.empty()) {
      for (auto& tw : live) {
        tw->elapsed += 1.0f / 60.0f;
        float k = std::min(1.0f, std::max(0.0f, (tw->elapsed - tw->delay) / tw->duration));
        tw->setter(tw->start + (tw->end - tw->start) * Evaluate(Ease::OutCubic, k));
        if (k >= 1.0f) tw->onComplete();
      }
      std::erase_if(live, [](const auto& tw) { return tw->elapsed - tw->delay >= tw->duration; });
    }
    tweens += kBatch;
  }
  gHeapAllocsPerTween = static_cast<double>(bench::Allocations() - before) / static_cast<double>(tweens);
}
BENCHMARK(BM_HeapTweenLifetime);

std::vector<float> gValues(kLive);

void BM_AdvanceLiveTweens(benchmark::State& state) {
  TweenManager::Instance().KillAll();
  for (int i = 0; i < kLive; ++i) {
    float* v = &gValues[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
        .SetEase(Ease::OutCubic)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) {
    TweenManager::Instance().Update(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  TweenManager::Instance().KillAll();
}
BENCHMARK(BM_AdvanceLiveTweens);

void BM_PlainEaseLoop(benchmark::State& state) {
  std::vector<std::function<void(float)>> setters;
  for (int i = 0; i < kLive; ++i) {
    float* v = &gValues[i];
    setters.emplace_back([v](float x) { *v = x; });
  }
  float time = 0;
  for (auto _ : state) {
    time += 1.0f / 60.0f;
    // Each value has its own progress, as each tween has.
    for (int i = 0; i < kLive; ++i)
      setters[i](Evaluate(Ease::OutCubic, Mathf::PingPong(time + 0.001f * i, 1.0f)));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainEaseLoop);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  if (gPooledAllocsPerTween >= 0 && gHeapAllocsPerTween >= 0) {
    std::printf(
        "tween heap allocations per tween after warm-up: %.2f beside baseline %.2f (one heap object with "
        "std::function members per tween), budget 0.00 %s\n",
        gPooledAllocsPerTween, gHeapAllocsPerTween, gPooledAllocsPerTween <= 0.0 ? "OK" : "OVER");
  }
  if (gMixedAllocs >= 0) {
    bench::PrintCount("tween heap allocations once warm when pooled records come back as sequences (total)",
                      static_cast<double>(gMixedAllocs), 0, "allocations");
  }
  if (t.count("BM_AdvanceLiveTweens") && t.count("BM_PlainEaseLoop")) {
    bench::PrintRatio("advance 2000 live tweens", t["BM_AdvanceLiveTweens"] / 1000.0,
                      t["BM_PlainEaseLoop"] / 1000.0, 4.0, "us");
  }
  benchmark::Shutdown();
  return 0;
}
