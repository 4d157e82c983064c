#pragma once
// Runs the registered benchmarks, keeps each one's time, and prints the project's figures as
// one line each: the measured value, the baseline measured in the same run, the ratio and its
// budget. The exit status stays 0; the lines say OVER when a budget is missed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        counters[r.benchmark_name()] = r.counters;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // per iteration, in the benchmark's time unit
  std::map<std::string, benchmark::UserCounters> counters;
};

inline void PrintRatio(const char* figure, double value, double baseline, double budget, const char* unit) {
  double ratio = baseline > 0 ? value / baseline : 0;
  std::printf("%s: %.3f %s vs baseline %.3f %s, ratio %.2f (budget %.2f) %s\n", figure, value, unit, baseline,
              unit, ratio, budget, ratio <= budget ? "OK" : "OVER");
}

inline void PrintBeside(const char* figure, double value, double baseline, const char* unit) {
  std::printf("%s: %.3f %s beside baseline %.3f %s (no budget; for reference)\n", figure, value, unit,
              baseline, unit);
}

inline void PrintCount(const char* figure, double value, double budget, const char* what) {
  std::printf("%s: %.2f %s (budget %.2f) %s\n", figure, value, what, budget, value <= budget ? "OK" : "OVER");
}

}  // namespace bench
