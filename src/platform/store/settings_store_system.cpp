/*
 * Polls the store at the end of each frame and flushes once its changes have waited for the
 * interval, with immediate flushes on pause and quit.
 */
#include "platform/store/settings_store_system.h"

namespace rubble {

SettingsStoreSystem::SettingsStoreSystem(std::unique_ptr<SettingsStore> s, double flushIntervalSeconds,
                                         std::unique_ptr<Clock> wallClock)
    : store(std::move(s)), wall(wallClock ? std::move(wallClock) : std::make_unique<SystemClock>()),
      interval(flushIntervalSeconds) {}

SettingsStoreSystem::SettingsStoreSystem(SettingsStoreOptions options, double flushIntervalSeconds,
                                         std::unique_ptr<Clock> wallClock)
    : SettingsStoreSystem(std::make_unique<SettingsStore>(std::move(options)), flushIntervalSeconds,
                          std::move(wallClock)) {}

void SettingsStoreSystem::EndFrame() { FlushIfDue(); }

void SettingsStoreSystem::FlushIfDue() {
  if (!store->IsDirty()) {
    dirtySince = -1;
    return;
  }
  const double now = wall->Now();
  // The wait counts from the first check that finds the store dirty. With an interval of 1,
  // changes seen at 10.0 are flushed by a check at 11.02; if that fails, the next try comes at
  // 12.02 or later.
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
