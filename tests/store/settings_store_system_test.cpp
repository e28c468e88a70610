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
    system = &engine.AddSystem(std::make_unique<SettingsStoreSystem>(SettingsStoreOptions{dir.Path()}));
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
};

TEST_F(SettingsStoreFlushing, FlushesWithinASecondOfRealTimeWhileDirty) {
  SettingsStore& store = system->Store();
  EXPECT_EQ(&SettingsStore::Current(), &store);
  engine.Tick(0.1);
  store.SetInt("Coins", 1);
  engine.RunSeconds(0.5, 0.1);
  EXPECT_EQ(OnDisk("Coins"), -1) << "writes of the last second are batched";
  engine.RunSeconds(0.6, 0.1);
  EXPECT_EQ(OnDisk("Coins"), 1);
  EXPECT_FALSE(store.IsDirty());

  // Real time, not game time: a stopped game still saves.
  Time::SetScale(0);
  store.SetInt("Coins", 2);
  engine.RunSeconds(1.2, 0.1);
  EXPECT_EQ(OnDisk("Coins"), 2);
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
