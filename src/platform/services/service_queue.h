#pragma once
// The main-thread queue of the SDK stand-ins: every completion and ad event is posted here and
// runs when the queue is pumped (once per frame by ServicesSystem, or by a test). Delays are in
// seconds of real time.
#include <cstdint>
#include <functional>
#include <vector>

namespace rubble {

class ServiceQueue {
 public:
  static ServiceQueue& Main();

  /// Runs at the next pump.
  void Post(std::function<void()> task);
  /// Runs at the first pump at least seconds after the queue's current time.
  void PostAfter(double seconds, std::function<void()> task);
  /// Sets the current time and runs, in due order, the tasks that are due and were posted before
  /// this pump began (what a task posts waits for the next pump).
  void Pump(double now);
  /// Pump(Now() + seconds).
  void Advance(double seconds) { Pump(now + seconds); }
  /// Real seconds, as of the last pump.
  double Now() const { return now; }
  std::size_t Pending() const { return tasks.size(); }
  /// Drops every task and sets the time back to 0.
  void Clear();

 private:
  struct Task {
    double due;
    std::uint64_t seq;
    std::function<void()> run;
  };
  std::vector<Task> tasks;
  std::uint64_t nextSeq = 1;
  double now = 0;
};

}  // namespace rubble
