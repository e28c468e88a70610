// Settings store costs: reads and writes from memory, and one flush of 1,000 dirty keys in a
// single transaction on a real file.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "goal.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Ten times kFlushKeys, so one timed iteration visits each key ten times.
constexpr int kOps = 10000;
constexpr int kFlushKeys = 1000;

// The process id keeps two running copies apart, but every benchmark in one process gets the same
// path, so each one removes the folder when it ends; otherwise the next would start on its
// leftovers.
fs::path BenchDir() {
  fs::path p = fs::temp_directory_path() / ("rubble-bench-store-" + std::to_string(getpid()));
  fs::create_directories(p);
  return p;
}

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("AttackStatus" + std::to_string(i));
  return keys;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The keys are written and flushed before the loop, so no writes are pending while reads are
// timed.
void BM_Read(benchmark::State& state) {
  const fs::path dir = BenchDir();
  SettingsStore store({dir});
  const auto keys = Keys(kFlushKeys);
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
  store.Flush();
  double total = 0;
  long long reads = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    long long sum = 0;
    for (int i = 0; i < kOps; ++i) sum += store.GetInt(keys[static_cast<std::size_t>(i) % keys.size()], 0);
    // The sum has no other use; without this the optimizer could drop work whose result is unused.
    benchmark::DoNotOptimize(sum);
    total += Seconds(t0, Clock::now());
    reads += kOps;
  }
  state.SetItemsProcessed(reads);
  // Mean per read: 0.002 s over 10,000 reads gives 200 ns.
  bench::Goal("store.read_ns", total * 1e9 / static_cast<double>(reads), "ns");
  fs::remove_all(dir);
}

void BM_Write(benchmark::State& state) {
  const fs::path dir = BenchDir();
  SettingsStore store({dir});
  const auto keys = Keys(kFlushKeys);
  double total = 0;
  long long writes = 0;
  int value = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kOps; ++i) store.SetInt(keys[static_cast<std::size_t>(i) % keys.size()], ++value);
    total += Seconds(t0, Clock::now());
    writes += kOps;
    // The flush stays out of both clocks, since total was already taken, and it stops one
    // iteration's dirty keys from carrying into the next.
    state.PauseTiming();
    store.Flush();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(writes);
  bench::Goal("store.write_ns", total * 1e9 / static_cast<double>(writes), "ns");
  fs::remove_all(dir);
}

void BM_Flush(benchmark::State& state) {
  const fs::path dir = BenchDir();
  SettingsStore store({dir});
  const auto keys = Keys(kFlushKeys);
  double total = 0;
  long long flushes = 0;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new value each round gives every key a real change to write.
    ++value;
    for (const auto& k : keys) store.SetInt(k, value);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    store.Flush();
    total += Seconds(t0, Clock::now());
    ++flushes;
  }
  bench::Goal("store.flush_ms", total * 1e3 / static_cast<double>(flushes), "ms");
  fs::remove_all(dir);
}

BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Unit(benchmark::kMicrosecond);
// Real time counts the waits on the disk that CPU time would miss. The fixed count makes the goal
// a mean over 30 flushes.
BENCHMARK(BM_Flush)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
