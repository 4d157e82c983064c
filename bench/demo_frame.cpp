// A steady rendered frame of the engine demo (world, skeletons, particles, line, mask and UI
// drawn into the headless frame): its cost, and the general-heap allocations it makes once warm.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "bench/support/HeadlessGame.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

long long gAllocs = -1;
long long gFrames = 0;

void BM_DemoRenderedFrame(benchmark::State& state) {
  bench::HeadlessGame run("demo", std::nullopt, true);
  if (!run.started()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  auto& app = engine::platform::Application::Instance();
  auto frame = [&app] {
    app.Step();
    // Headless runs draw only screenshot frames; draw every one here, as a device would.
    engine::render::RenderSystem::Instance().RenderFrame(engine::render::Camera::main());
  };
  for (int i = 0; i < 240; ++i) frame();  // warm: atlases, glyphs, pools, particle buffers
  long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  gAllocs = bench::Allocations() - before;
  gFrames = frames;
}
BENCHMARK(BM_DemoRenderedFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintCount("demo steady rendered frame heap allocations (total over 120 frames)",
                    static_cast<double>(gAllocs), 0, "allocations");
  benchmark::Shutdown();
  return 0;
}
