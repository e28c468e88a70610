#include "platform/store/settings_store_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

class SettingsStoreFlushing : public ::testing::Test {
 protected:
  SettingsStoreFlushing() {
    Log::SetConsoleEcho(false);
    auto clock = std::make_unique<DrivenClock>();
    wall = clock.get();
    system = &engine.AddSystem(std::make_unique<SettingsStoreSystem>(SettingsStoreOptions{dir.Path()}, 1.0, std::move(clock)));
  }
  // Frames of 0.1 s while the wall clock moves on by the same amount.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1 + 0.5); ++i) {
      wall->Advance(0.1);
      engine.Tick(0.1);
    }
  }
  ~SettingsStoreFlushing() override { Log::SetConsoleEcho(true); }
  // What a second reader finds on disk right now.
  int OnDisk(const char* key) const {
    SettingsStore reader(SettingsStoreOptions{dir.Path()});
    return reader.GetInt(key, -1);
  }

  test::TempDir dir;
  Engine engine;
  SettingsStoreSystem* system = nullptr;
  DrivenClock* wall = nullptr;
};

TEST_F(SettingsStoreFlushing, FlushesWithinASecondOfRealTimeWhileDirty) {
  SettingsStore& store = system->Store();
  EXPECT_EQ(&SettingsStore::Current(), &store);
  Run(0.1);
  store.SetInt("Coins", 1);
  Run(0.5);
  EXPECT_EQ(OnDisk("Coins"), -1) << "writes of the last second are batched";
  Run(0.6);
  EXPECT_EQ(OnDisk("Coins"), 1);
  EXPECT_FALSE(store.IsDirty());

  // Real time, not game time: a stopped game still saves.
  Time::SetScale(0);
  store.SetInt("Coins", 2);
  Run(1.2);
  EXPECT_EQ(OnDisk("Coins"), 2);
}

TEST_F(SettingsStoreFlushing, FlushFollowsTheWallClockNotTheDrivenOne) {
  SettingsStore& store = system->Store();
  engine.Tick();
  store.SetInt("Coins", 5);
  // A headless run racing through game time without wall time passing batches as before...
  engine.RunSeconds(5, 0.1);
  EXPECT_EQ(OnDisk("Coins"), -1);
  // ...and a script that sits idle (no frames at all) still gets its write to disk.
  system->FlushIfDue();
  wall->Advance(1.0);
  system->FlushIfDue();
  EXPECT_EQ(OnDisk("Coins"), 5);
}

TEST_F(SettingsStoreFlushing, FlushesOnPauseAndOnQuit) {
  SettingsStore& store = system->Store();
  engine.Tick();
  store.SetInt("Level", 2);
  engine.SetApplicationPaused(true);
  EXPECT_EQ(OnDisk("Level"), 2);
  engine.SetApplicationPaused(false);
  store.SetInt("Level", 3);
  engine.Shutdown();
  EXPECT_EQ(OnDisk("Level"), 3);
}

}  // namespace
}  // namespace rubble
