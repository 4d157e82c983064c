// Runtime figures: the update pass against a plain virtual loop, coroutine starts without heap
// allocation, and a steady frame of the runtime that allocates nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

using namespace engine::runtime;

namespace {

// Each runtime benchmark empties the shared Runtime with Reset, builds its own objects, brings
// them to a settled state outside the timed loop, then resets again so the next one starts clean.
// The plain benchmarks use no engine objects and supply the baselines. Allocation totals leave the
// benchmarks through variables at namespace scope, while times are kept by the reporter. The main
// function can therefore print its figures only after RunSpecifiedBenchmarks returns.
constexpr int kComponents = 10000;

// Both sides do the same trivial work per call, so the figure is the cost of reaching each
// object; two derived types keep the compiler from devirtualising the plain loop.
struct Empty : Component {
  int n = 0;
  void Update() override { ++n; }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
  int n = 0;
};
struct PlainDerived : PlainBase {
  void Update() override { ++n; }
};
struct PlainOther : PlainBase {
  void Update() override { n += 2; }
};

// One frame driven by hand. Time moves first so the later phases run in the new frame, and
// destroyed objects are flushed last, after the phases that could still reach them.
void StepRuntime() {
  Time::BeginFrame(1.0f / 60.0f);
  SceneManager::Update();
  Runtime& rt = Runtime::Instance();
  rt.RunStarts();
  rt.RunFixedUpdate();
  rt.RunUpdate();
  rt.RunCoroutines();
  rt.RunLateUpdate();
  rt.RunEndOfFrame();
  rt.FlushDestroyed();
}

void BM_RuntimeUpdatePass(benchmark::State& state) {
  Runtime::Instance().Reset();
  // 10000 / 10 gives 1000 objects of ten components each, equal to the 10000 objects of the plain
  // loop. Keep kComponents a multiple of ten, or the two sides differ.
  for (int i = 0; i < kComponents / 10; ++i) {
    GameObject* go = GameObject::Create("o");
    for (int k = 0; k < 10; ++k) go->AddComponent<Empty>();
  }
  // One whole frame runs the pending starts before timing, as the measured loop calls RunUpdate
  // alone.
  StepRuntime();
  for (auto _ : state) Runtime::Instance().RunUpdate();
  Runtime::Instance().Reset();
}
BENCHMARK(BM_RuntimeUpdatePass);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objs;
  for (int i = 0; i < kComponents; ++i) {
    if (i % 7 == 3) {
      objs.push_back(std::make_unique<PlainOther>());
    } else {
      objs.push_back(std::make_unique<PlainDerived>());
    }
  }
  for (auto _ : state) {
    for (auto& o : objs) {
      PlainBase* p = o.get();
      // Makes the pointer opaque to the optimiser, so the call has to go through the virtual
      // table.
      benchmark::DoNotOptimize(p);
      p->Update();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop);

struct Waiter : Component {
  Routine OneFrame() { co_await NextFrame{}; }
};

// Added to, not assigned, because the library may call a benchmark several times while it settles
// on an iteration count; main divides one sum by the other.
long long gCoroutineAllocs = 0;
long long gCoroutineStarts = 0;

void BM_CoroutineStartFinish(benchmark::State& state) {
  Runtime::Instance().Reset();
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  for (int i = 0; i < 64; ++i) {  // warm-up: frame pool and task slots
    w->StartCoroutine(w->OneFrame());
    StepRuntime();
  }
  long long before = bench::Allocations();
  long long starts = 0;
  for (auto _ : state) {
    w->StartCoroutine(w->OneFrame());
    Runtime::Instance().RunCoroutines();
    // The new frame ends the NextFrame wait, so the second pass can finish the routine within the
    // same iteration.
    Time::BeginFrame(1.0f / 60.0f);
    Runtime::Instance().RunCoroutines();
    ++starts;
  }
  gCoroutineAllocs += bench::Allocations() - before;
  gCoroutineStarts += starts;
  Runtime::Instance().Reset();
}
BENCHMARK(BM_CoroutineStartFinish);

// Makes two virtual calls per iteration, so the reported time is that of a pair.
void BM_PlainCallBaseline(benchmark::State& state) {
  PlainDerived d;
  PlainBase* b = &d;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b);
    b->Update();
    benchmark::DoNotOptimize(b);
    b->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCallBaseline);

struct Busy : Component {
  int n = 0;
  void Update() override { ++n; }
  void LateUpdate() override { --n; }
  void Start() override { StartCoroutine(Loop()); }
  Routine Loop() {
    for (;;) {
      // At 1/60 s a frame, 0.05 s is about three frames; with the NextFrame wait, each round takes
      // about four.
      co_await WaitForSeconds{0.05f};
      co_await NextFrame{};
    }
  }
};

long long gSteadyAllocs = -1;

void BM_SteadyRuntimeFrame(benchmark::State& state) {
  Runtime::Instance().Reset();
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("busy");
    go->AddComponent<Busy>();
    GameObject::Create("child", go)->AddComponent<Empty>();
  }
  // Two seconds of game time, enough for many rounds of each Busy routine before counting begins.
  for (int i = 0; i < 120; ++i) StepRuntime();
  long long before = bench::Allocations();
  for (auto _ : state) StepRuntime();
  gSteadyAllocs = bench::Allocations() - before;
  Runtime::Instance().Reset();
}
BENCHMARK(BM_SteadyRuntimeFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  // Times arrive in nanoseconds, the library's default unit, so dividing by 1000 gives the printed
  // microseconds.
  bench::PrintRatio("runtime update pass, 10000 components", t["BM_RuntimeUpdatePass"] / 1000.0,
                    t["BM_PlainVirtualLoop"] / 1000.0, 2.0, "us");
  bench::PrintBeside("coroutine start+finish (one-frame wait)", t["BM_CoroutineStartFinish"],
                     t["BM_PlainCallBaseline"], "ns");
  bench::PrintCount(
      "coroutine heap allocations per start after warm-up",
      gCoroutineStarts ? static_cast<double>(gCoroutineAllocs) / static_cast<double>(gCoroutineStarts) : 0, 0,
      "allocations");
  bench::PrintCount("steady runtime frame heap allocations (total over the run)",
                    static_cast<double>(gSteadyAllocs), 0, "allocations");
  benchmark::Shutdown();
  return 0;
}
