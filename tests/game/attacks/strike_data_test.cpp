// The strike attacks' data file: the shipped file loads as it is, and bad values are refused
// with a message that names what is wrong (the built-in values are used then).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/attacks/strike_data.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

// If the file cannot be opened, nothing is streamed and the result is an empty string, so the
// failure only shows in the tests that use it.
std::string Shipped() {
  std::ifstream in(std::string(RUBBLE_SOURCE_DIR) + "/data/attacks/strike.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StrikeData, ShippedFileLoadsEveryLauncherAndType) {
  StrikeSet set;
  std::string error;
  ASSERT_TRUE(ParseStrikeSet(Shipped(), set, error)) << error;
  EXPECT_EQ(set.aircraft.types.size(), 2u);
  EXPECT_EQ(set.helicopter.types.size(), 1u);
  EXPECT_EQ(set.helicopter.types[0].model, StrikeModel::Helicopter);
  EXPECT_EQ(set.spaceship.types.size(), 2u);
  EXPECT_EQ(set.dragon.types.size(), 1u);
  EXPECT_GT(set.dragon.shot.damage, 0);
}

TEST(StrikeData, BadValuesAreRefusedNamingTheProblem) {
  const std::string ok = Shipped();
  struct Case {
    std::string from, to, expect;
  };
  // Only the first match of a fragment is swapped. The last row therefore turns just the first
  // brace into a bracket, which leaves its closing brace without a partner and the text no longer
  // JSON.
  const Case cases[] = {
      {"\"model\": \"saucer\"", "\"model\": \"jet0\"", "not a model of this attack"},
      {"\"fireRate\": 0.5, \"poolSize\": 10, \"stopWhileFiring\": false}", "\"fireRate\": 0, \"poolSize\": 10, \"stopWhileFiring\": false}",
       "fireRate"},
      {"\"stopWhileFiring\": true", "\"stopWhileFiring\": 1", "true or false"},
      {"\"count\": 6, \"radius\": 260", "\"count\": 0, \"radius\": 260", "count"},
      {"\"color\": [0.40, 1.0, 0.60]", "\"color\": [0.40, 2.0, 0.60]", "from 0 to 1"},
      {"\"dragon\": {", "\"wyvern\": {", "missing \"dragon\""},
      {"{", "[", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = ok;
    const auto at = text.find(c.from);
    // A row whose fragment is no longer in the shipped file stops the test here, with the row
    // named by the trace. Without this, replace() at npos would throw std::out_of_range.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    StrikeSet set;
    std::string error;
    EXPECT_FALSE(ParseStrikeSet(text, set, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

TEST(StrikeData, AnUnreadableFileFallsBackToTheBuiltInUnitsWithAnError) {
  // The errors below are expected, so they are kept off the console. The setting outlives this
  // test and must be turned back on at the end.
  Log::SetConsoleEcho(false);
  // A directory and a device both exist, so a check for existence alone would not tell them from a
  // data file.
  for (const auto& [file, what] : {std::pair{"/nonexistent/strike.json", "/nonexistent/strike.json: does not exist"},
                                   std::pair{"/tmp", "/tmp: is a directory, not a file"},
                                   std::pair{"/dev/null", "/dev/null: is not a regular file"}}) {
    LogCapture log;
    const StrikeSet set = LoadStrikeSet(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << file;
    EXPECT_TRUE(log.ContainsText(std::string(what) + "; using the built-in strike units")) << file;
    EXPECT_EQ(set.aircraft.types.size(), DefaultStrikeSet().aircraft.types.size());
  }
  Log::SetConsoleEcho(true);
}

}  // namespace
}  // namespace rubble
