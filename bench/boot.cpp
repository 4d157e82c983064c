// Boot time of a headless run: the real binary, started on a fresh data folder, reports bootMs
// (process start to the first frame of the first scene after boot). Budget: 300 ms, with every
// always-needed pool created by then.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/Figures.h"

namespace fs = std::filesystem;

namespace {

std::vector<double> gBootMs;
bool gPoolsReady = true;

void BM_HeadlessBoot(benchmark::State& state) {
  fs::path gunner = fs::path(GUNNER_BENCH_BUILD_DIR) / "gunner";
  for (auto _ : state) {
    fs::path dir = fs::temp_directory_path() / ("gunner-boot-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    fs::path report = dir / "report.json";
    std::string cmd = "'" + gunner.string() + "' --headless --frames 30 --data-dir '" + dir.string() +
                      "' --report '" + report.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("gunner failed");
      break;
    }
    std::ifstream in(report);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("bootMs")) {
      gBootMs.push_back(j["bootMs"].get<double>());
      gPoolsReady = gPoolsReady && j.value("poolsReadyAtBoot", false);
    }
    fs::remove_all(dir);
  }
}
BENCHMARK(BM_HeadlessBoot)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!gBootMs.empty()) {
    std::sort(gBootMs.begin(), gBootMs.end());
    double median = gBootMs[gBootMs.size() / 2];
    bench::PrintCount("headless bootMs (median of fresh installs)", median, 300, "ms");
    std::printf("always-needed pools created by the first scene: %s\n", gPoolsReady ? "yes OK" : "no OVER");
  }
  benchmark::Shutdown();
  return 0;
}
