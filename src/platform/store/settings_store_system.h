#pragma once
// Drives a settings store from the frame loop: writes dirty values to disk at least once per
// interval of real time, when the application is paused and when the engine shuts down.
#include <memory>

#include "platform/core/engine_system.h"
#include "platform/store/settings_store.h"

namespace rubble {

class SettingsStoreSystem final : public EngineSystem {
 public:
  /// Owns the store.
  explicit SettingsStoreSystem(std::unique_ptr<SettingsStore> store, double flushIntervalSeconds = 1.0);
  /// Opens a store with these options and owns it.
  explicit SettingsStoreSystem(SettingsStoreOptions options, double flushIntervalSeconds = 1.0);

  SettingsStore& Store() { return *store; }

  void EndFrame() override;
  void OnApplicationPause(bool paused) override;
  void OnQuit() override;

 private:
  std::unique_ptr<SettingsStore> store;
  double interval;
  double dirtySince = -1;  // real time at which unflushed writes were first seen; -1: clean
};

}  // namespace rubble
