#pragma once
// The real-time source. The engine never reads the wall clock except through a Clock, so tests
// and the headless runner can drive time exactly.
#include <chrono>

namespace rubble {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds of real time since an arbitrary start.
  virtual double Now() const = 0;
};

/// Monotonic wall clock.
class SystemClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

/// Clock that moves only when told to. The engine advances it by a fixed frame time per frame
/// when it is used as the engine's clock in driven mode.
class DrivenClock final : public Clock {
 public:
  double Now() const override { return now; }
  void Advance(double seconds) { now += seconds; }
  void Set(double seconds) { now = seconds; }

 private:
  double now = 0;
};

}  // namespace rubble
