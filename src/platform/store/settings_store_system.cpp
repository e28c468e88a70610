#include "platform/store/settings_store_system.h"

#include "platform/core/time.h"

namespace rubble {

SettingsStoreSystem::SettingsStoreSystem(std::unique_ptr<SettingsStore> s, double flushIntervalSeconds)
    : store(std::move(s)), interval(flushIntervalSeconds) {}

SettingsStoreSystem::SettingsStoreSystem(SettingsStoreOptions options, double flushIntervalSeconds)
    : SettingsStoreSystem(std::make_unique<SettingsStore>(std::move(options)), flushIntervalSeconds) {}

void SettingsStoreSystem::EndFrame() {
  if (!store->IsDirty()) {
    dirtySince = -1;
    return;
  }
  const double now = Time::RealTime();
  if (dirtySince < 0) dirtySince = now;
  // Batches the writes of a second into one transaction; a failed flush retries a second later.
  if (now - dirtySince >= interval) {
    store->Flush();
    dirtySince = store->IsDirty() ? now : -1;
  }
}

void SettingsStoreSystem::OnApplicationPause(bool paused) {
  if (paused) store->Flush();
}

void SettingsStoreSystem::OnQuit() { store->Flush(); }

}  // namespace rubble
