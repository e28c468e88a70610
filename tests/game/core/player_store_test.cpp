/*
 * Checks the static PlayerStore accessors against a memory-only SettingsStore held by the fixture.
 * Some tests write through PlayerStore and read the raw keys back, while others plant raw values
 * and read them through PlayerStore, so the key names, value types and defaults are pinned from
 * both sides. The accessors take no store argument and reach the fixture's store because it is
 * current, so it has to exist before the first call.
 */
#include "game/core/player_store.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

class PlayerStoreTest : public ::testing::Test {
 protected:
  // The echo switch is static state, so the destructor turns it back on for the tests that run
  // afterwards.
  PlayerStoreTest() { Log::SetConsoleEcho(false); }
  ~PlayerStoreTest() override { Log::SetConsoleEcho(true); }
  SettingsStore store;  // memory only, current while the test runs
};

TEST_F(PlayerStoreTest, FreshInstallationReadsTheDefaults) {
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), 1);
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 1);
  EXPECT_EQ(PlayerStore::GetMode(), 1);
  EXPECT_EQ(PlayerStore::GetCoins(), 0);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(PlayerStore::GetAttackStatus(n), 0) << n;
  EXPECT_EQ(PlayerStore::GetSound(), 2.0f);
  EXPECT_EQ(PlayerStore::GetMusic(), 2.0f);
  EXPECT_EQ(PlayerStore::GetVibration(), 2.0f);
  // Without an argument this reads the number under "Player"; with one it reads a flag under
  // "Player" plus that number.
  EXPECT_EQ(PlayerStore::GetPlayer(), 1);
  EXPECT_EQ(PlayerStore::GetPlayer(0), 1);
  EXPECT_EQ(PlayerStore::GetPlayer(1), 0);
  EXPECT_EQ(store.Size(), 0u) << "reading writes nothing";
}

TEST_F(PlayerStoreTest, WritesUseTheDocumentedKeys) {
  PlayerStore::SetOpenLevelNumber(4);
  PlayerStore::SetCurrentLevelNumber(3);
  // Takes no value: the argument becomes part of the key, and 1 is stored under "AttackStatus3".
  PlayerStore::SetAttackStatus(3);
  PlayerStore::SetMode(2);
  PlayerStore::SetPolicy(1);
  PlayerStore::SetRateUs(1);
  PlayerStore::SetVibration(1.0f);
  PlayerStore::SetMusic(1.0f);
  PlayerStore::SetPlayer(5);
  PlayerStore::SetPlayer(12, 1);
  PlayerStore::SetCoins(750);
  EXPECT_EQ(store.GetInt("Level"), 4);
  EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
  EXPECT_EQ(store.GetInt("AttackStatus3"), 1);
  EXPECT_EQ(store.GetInt("Mode"), 2);
  EXPECT_EQ(store.GetInt("Policy"), 1);
  EXPECT_EQ(store.GetInt("Rate"), 1);
  // The type matters as much as the value, since a switch stored as an int would read back as its
  // default.
  EXPECT_EQ(store.TypeOf("Vibration"), StoreValueType::Float);
  EXPECT_EQ(store.GetFloat("Music"), 1.0f);
  EXPECT_EQ(store.GetInt("Player"), 5);
  EXPECT_EQ(store.GetInt("Player12"), 1);
  EXPECT_EQ(store.GetInt("Coins"), 750);
  EXPECT_EQ(PlayerStore::GetPlayer(12), 1);
}

TEST_F(PlayerStoreTest, MachineZeroIsOwnedWhateverTheStoreHolds) {
  store.SetInt("Player0", 0);
  EXPECT_EQ(PlayerStore::GetPlayer(0), 1);
}

TEST_F(PlayerStoreTest, BoughtAttackStaysBoughtAndOthersStayLocked) {
  PlayerStore::SetAttackStatus(3);
  EXPECT_EQ(PlayerStore::GetAttackStatus(3), 1);
  EXPECT_EQ(PlayerStore::GetAttackStatus(4), 0);
  EXPECT_EQ(PlayerStore::GetAttackStatus(30), 0);
}

TEST_F(PlayerStoreTest, SetSoundLogsTheShortestTextBeforeStoring) {
  struct Case {
    float value;
    const char* line;
  };
  for (const Case c : {Case{2.0f, "Sound Set ==2"}, Case{1.0f, "Sound Set ==1"}, Case{1.5f, "Sound Set ==1.5"},
                       Case{0.0f, "Sound Set ==0"}}) {
    // A new capture for each case keeps the count of lines at exactly one.
    LogCapture log;
    PlayerStore::SetSound(c.value);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.line);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(PlayerStore::GetSound(), c.value);
  }
}

TEST_F(PlayerStoreTest, StoredZeroSwitchReadsAsZeroNotTheDefault) {
  // A fallback that tested the value instead of the key's presence would return 2 here.
  store.SetFloat("Music", 0.0f);
  EXPECT_EQ(PlayerStore::GetMusic(), 0.0f);
}

TEST_F(PlayerStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
  store.SetString("Coins", "lots");
  // The int is not converted to 1.0, so the getter returns its default of 2.
  store.SetInt("Sound", 1);  // an int where a float belongs
  EXPECT_EQ(PlayerStore::GetCoins(), 0);
  EXPECT_EQ(PlayerStore::GetSound(), 2.0f);
}

}  // namespace
}  // namespace rubble
