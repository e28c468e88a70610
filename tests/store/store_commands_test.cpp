/*
 * Calls the JSON store commands directly and checks both their answers and the store. The commands
 * are handed no store: they act on the current one, so each test creates a memory-only store
 * first.
 */
#include "platform/store/store_commands.h"

#include <gtest/gtest.h>

#include "platform/store/settings_store.h"

namespace rubble {
namespace {

TEST(StoreCommands, SetGetDeleteThroughTheCurrentStore) {
  SettingsStore store;
  EXPECT_EQ(StoreSetCommand({{"key", "Coins"}, {"int", 10}})["value"]["value"], 10);
  StoreSetCommand({{"key", "Sound"}, {"float", 1.0}});
  StoreSetCommand({{"key", "Name"}, {"string", "'); DROP TABLE settings; --"}});
  EXPECT_EQ(store.GetInt("Coins"), 10);
  EXPECT_EQ(store.GetFloat("Sound"), 1.0f);
  const Json all = StoreGetCommand(Json::object());
  EXPECT_EQ(all["values"].size(), 3u);
  EXPECT_EQ(all["values"]["Name"]["type"], "string");
  const Json some = StoreGetCommand({{"keys", {"Coins", "Missing"}}});
  EXPECT_EQ(some["values"]["Coins"]["type"], "int");
  // A requested key that does not exist is answered with null.
  EXPECT_TRUE(some["values"]["Missing"].is_null());
  StoreDeleteCommand({{"key", "Coins"}});
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(StoreFlushCommand(Json::object())["flushed"], true);
}

TEST(StoreCommands, BadRequestsAreRefused) {
  SettingsStore store;
  // In order: no key, a key that is not a string, no value, a fraction for an int, a number beyond
  // int, and one beyond float, whose maximum is about 3.4e38.
  const Json bad[] = {
      Json{{"int", 1}},
      Json{{"key", 5}, {"int", 1}},
      Json{{"key", "a"}},
      Json{{"key", "a"}, {"int", 1.5}},
      Json{{"key", "a"}, {"int", 99999999999LL}},
      Json{{"key", "a"}, {"float", 1e300}},
  };
  for (const Json& r : bad) {
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(StoreSetCommand(r)["ok"], false);
  }
  EXPECT_EQ(StoreGetCommand({{"keys", "Coins"}})["ok"], false);
  EXPECT_EQ(store.Size(), 0u);
}

}  // namespace
}  // namespace rubble
