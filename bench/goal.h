#pragma once
// Goal figures: a benchmark reports a named figure ("core.update_ns") with its unit, and the
// bench main prints each one as "name: value unit" after the run so runs can be compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace rubble::bench {

struct GoalFigure {
  double value = 0;
  std::string unit;
};

inline std::map<std::string, GoalFigure>& Goals() {
  static std::map<std::string, GoalFigure> goals;
  return goals;
}

/// Records a goal figure; the last value reported under a name wins.
inline void Goal(const std::string& name, double value, const std::string& unit) {
  Goals()[name] = {value, unit};
}

inline int RunAndPrintGoals(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The console reporter may leave a colour reset at the start of an unfinished line.
  std::printf("\n");
  for (const auto& [name, g] : Goals()) std::printf("%s: %.3f %s\n", name.c_str(), g.value, g.unit.c_str());
  return 0;
}

}  // namespace rubble::bench

#define RUBBLE_BENCH_MAIN() \
  int main(int argc, char** argv) { return rubble::bench::RunAndPrintGoals(argc, argv); }
