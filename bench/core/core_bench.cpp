// Frame-loop costs: per-frame callbacks over many objects, and routine resumes.
#include "goal.h"
#include "platform/core/engine.h"

namespace rubble {
namespace {

struct Mover : ComponentOf<Mover> {
  float x = 0;
  void OnFrame() override { x += Time::Delta(); }
};

struct Waiter : ComponentOf<Waiter> {
  long long resumes = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
};

void BM_FrameCallbacks(benchmark::State& state) {
  Engine engine;
  constexpr int kObjects = 10000;
  for (int i = 0; i < kObjects; ++i) engine.CreateObject("o").AddComponent<Mover>();
  SceneObject& host = engine.CreateObject("routines");
  Waiter& w = host.AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.StartRoutine(w.Loop());
  engine.Tick();
  // Measure callbacks without the routines: stop them, then time whole frames.
  w.StopAllRoutines();
  for (auto _ : state) engine.Tick(0.0);
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_RoutineResumes(benchmark::State& state) {
  Engine engine;
  SceneObject& host = engine.CreateObject("routines");
  Waiter& w = host.AddComponent<Waiter>();
  constexpr int kRoutines = 1000;
  for (int i = 0; i < kRoutines; ++i) w.StartRoutine(w.Loop());
  engine.Tick();
  for (auto _ : state) engine.Tick(0.0);
  state.SetItemsProcessed(state.iterations() * kRoutines);
  benchmark::DoNotOptimize(w.resumes);
}

// Items per second turn into nanoseconds per item for the goal figures.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto it = r.counters.find("items_per_second");
      if (it == r.counters.end() || it->second.value <= 0) continue;
      const double ns = 1e9 / it->second.value;
      if (r.benchmark_name().find("FrameCallbacks") != std::string::npos) bench::Goal("core.update_ns", ns, "ns");
      if (r.benchmark_name().find("RoutineResumes") != std::string::npos) bench::Goal("core.resume_ns", ns, "ns");
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

BENCHMARK(BM_FrameCallbacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutineResumes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rubble

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  rubble::GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");  // the console reporter may leave a colour reset on an unfinished line
  for (const auto& [name, g] : rubble::bench::Goals()) std::printf("%s: %.1f %s\n", name.c_str(), g.value, g.unit.c_str());
  return 0;
}
