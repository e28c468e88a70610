/*
 * Sends JSON command lines through the automation layer and checks both the answer and what really
 * changed in the settings store or the analytics list. The fixture registers the store and
 * analytics commands afresh for each test and clears them afterwards, as the registry is static.
 * The handlers are never handed the store, yet they act on the fixture's own, so tests can seed or
 * inspect it directly.
 */
#include "game/services/store_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "game/services/analytics_commands.h"
#include "platform/automation/automation.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

class StoreCommands : public ::testing::Test {
 protected:
  StoreCommands() {
    Automation::Clear();
    RegisterStoreCommands();
    RegisterAnalyticsCommands();
  }
  ~StoreCommands() override { Automation::Clear(); }
  static Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
  // Members are built before the constructor body runs, so the store already exists when the
  // commands are registered.
  SettingsStore store;
};

TEST_F(StoreCommands, SetThenGetKeepsTheType) {
  struct Case {
    const char* set;
    const char* key;
    Json value;
    const char* type;
  };
  // Without a "type" the JSON value decides: 300 is stored as int, 1.5 as float. The text with a
  // quote and a semicolon must come back unchanged.
  for (const Case& c : {Case{R"({"cmd":"store_set","key":"Coins","value":300})", "Coins", 300, "int"},
                        Case{R"({"cmd":"store_set","key":"Sound","value":1.0,"type":"float"})", "Sound", 1.0, "float"},
                        Case{R"({"cmd":"store_set","key":"Music","value":1.5})", "Music", 1.5, "float"},
                        Case{R"({"cmd":"store_set","key":"Name","value":"x'); DROP TABLE values;--"})", "Name",
                             "x'); DROP TABLE values;--", "string"}}) {
    const Json set = Send(c.set);
    ASSERT_TRUE(set["ok"].get<bool>()) << set.dump();
    const Json got = Send(std::string(R"({"cmd":"store_get","key":")") + c.key + "\"}");
    EXPECT_EQ(got["value"], c.value) << c.set;
    // Checked apart from the value, because JSON numbers compare equal across kinds: 1 and 1.0
    // would both pass above.
    EXPECT_EQ(got["type"], c.type) << c.set;
  }
  EXPECT_EQ(store.GetInt("Coins"), 300);
  EXPECT_EQ(store.TypeOf("Sound"), StoreValueType::Float);
}

TEST_F(StoreCommands, AbsentKeyReadsAsNull) {
  const Json got = Send(R"({"cmd":"store_get","key":"Level"})");
  EXPECT_TRUE(got["ok"].get<bool>());
  EXPECT_TRUE(got["value"].is_null());
}

TEST_F(StoreCommands, BadRequestsAreRefusedWithAReason) {
  // The numbers each miss their type's range: 99999999999 is above the int limit 2147483647,
  // 18446744073709551615 is 2^64 - 1 and would turn into -1 if narrowed, and 1e39 is above the
  // largest float, about 3.4e38. The \n is a JSON escape, so that key holds a real line break once
  // parsed.
  for (const char* line : {R"({"cmd":"store_get"})", R"({"cmd":"store_get","key":""})", R"({"cmd":"store_get","key":"a\nb"})",
                           R"({"cmd":"store_set","key":"Coins"})", R"({"cmd":"store_set","key":"Coins","value":1.5,"type":"int"})",
                           R"({"cmd":"store_set","key":"Coins","value":[1]})", R"({"cmd":"store_set","key":"Coins","value":1,"type":"bool"})",
                           R"({"cmd":"store_set","key":"Coins","value":99999999999})",
                           R"({"cmd":"store_set","key":"Coins","value":18446744073709551615})",
                           R"({"cmd":"store_set","key":"Sound","value":1e39,"type":"float"})"}) {
    const Json answer = Send(line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
  // A refusal must come before any write: not even a default value may stay behind.
  EXPECT_EQ(store.Size(), 0u);
}

// A store file written by anything else may hold bytes that are not UTF-8; the answer must still
// be one JSON line (the bad bytes replaced), not an abort.
TEST_F(StoreCommands, NonUtf8StoredStringIsAnsweredWithReplacementCharacters) {
  // The bytes ff and fe never occur in UTF-8. The "c" is added separately because a hex escape
  // takes every hex digit after it, so \xfec would be read as one escape.
  store.SetString("Name", std::string("ab\xff\xfe") + "c");
  const std::string line = Automation::HandleLine(R"({"cmd":"store_get","key":"Name"})");
  const Json got = Json::parse(line);
  EXPECT_TRUE(got["ok"].get<bool>());
  // Each bad byte becomes its own U+FFFD (ef bf bd), so two bad bytes give two of them and the
  // text around them survives.
  EXPECT_EQ(got["value"], "ab\xef\xbf\xbd\xef\xbf\xbd" "c");
}

TEST_F(StoreCommands, DeleteAndClearForgetValues) {
  store.SetInt("Coins", 5);
  store.SetInt("Level", 3);
  Send(R"({"cmd":"store_delete","key":"Coins"})");
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_TRUE(store.HasKey("Level"));
  Send(R"({"cmd":"store_clear"})");
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(Send(R"({"cmd":"store_flush"})")["flushed"].get<bool>());
}

TEST_F(StoreCommands, AnalyticsEventsListsDesignIdsInOrder) {
  AnalyticsSdk::Reset();
  AnalyticsSdk::Initialize();
  AnalyticsSdk::ClearEvents();
  AnalyticsSdk::AddDesignEvent("A:b:1");
  // Sits between the design events to show that "design" skips it while "lines" counts all three.
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "Level", 1);
  AnalyticsSdk::AddDesignEvent("A:c:2");
  const Json answer = Send(R"({"cmd":"analytics_events","clear":true})");
  EXPECT_EQ(answer["design"], Json::array({"A:b:1", "A:c:2"}));
  EXPECT_EQ(answer["lines"].size(), 3u);
  // "clear" empties the list only after the answer is filled, so the events above are still
  // reported.
  EXPECT_TRUE(AnalyticsSdk::Events().empty());
  // The fixture's destructor clears only the commands, so the SDK's static state is put back here.
  AnalyticsSdk::Reset();
}

}  // namespace
}  // namespace rubble
