#pragma once
// Drives a settings store from the frame loop: writes dirty values to disk at least once per
// interval of wall-clock time, when the application is paused and when the engine shuts down.
// The interval runs on the wall clock even when the engine's clock is driven (headless runs), so
// that what was written a second ago survives a crash; runners that wait for input call
// FlushIfDue while they wait.
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/engine_system.h"
#include "platform/store/settings_store.h"

namespace rubble {

class SettingsStoreSystem final : public EngineSystem {
 public:
  /// Owns the store. wallClock: the time source of the flush interval (default: the system's
  /// monotonic clock; tests pass a driven one).
  explicit SettingsStoreSystem(std::unique_ptr<SettingsStore> store, double flushIntervalSeconds = 1.0,
                               std::unique_ptr<Clock> wallClock = nullptr);
  /// Opens a store with these options and owns it.
  explicit SettingsStoreSystem(SettingsStoreOptions options, double flushIntervalSeconds = 1.0,
                               std::unique_ptr<Clock> wallClock = nullptr);

  SettingsStore& Store() { return *store; }
  /// Flushes when unflushed writes are an interval old (a failed flush retries an interval later).
  void FlushIfDue();

  void EndFrame() override;
  void OnApplicationPause(bool paused) override;
  void OnQuit() override;

 private:
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<Clock> wall;
  double interval;
  double dirtySince = -1;  // real time at which unflushed writes were first seen; -1: clean
};

}  // namespace rubble
