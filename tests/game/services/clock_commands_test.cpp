/*
 * Sends wall_clock requests as JSON lines through Automation::HandleLine and checks which are
 * taken. A request that would leave the time below 0 or past WallClock::kLatest is refused with an
 * error string, and the clock keeps its old value. The command table and the clock are static
 * state, so the fixture clears and registers before each test and resets both afterwards.
 */
#include "game/services/clock_commands.h"

#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/core/wall_clock.h"

namespace rubble {
namespace {

class WallClockCommand : public ::testing::Test {
 protected:
  WallClockCommand() {
    Automation::Clear();
    RegisterClockCommands();
  }
  ~WallClockCommand() override {
    WallClock::Reset();
    Automation::Clear();
  }
  static Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
};

// Setting the clock to INT64_MAX and moving it by a second once overflowed (release builds then
// showed years like 219250468); a move of 1e19 s was taken.
TEST_F(WallClockCommand, SetAndAdvanceOutsideTheDateRangeAreRefusedAndChangeNothing) {
  const std::string latest = std::to_string(WallClock::kLatest);
  struct Case {
    std::string line;
    bool ok;
  };
  // A set counts before an advance in the same request, and the end result decides. Set 0 with
  // advance kLatest lands exactly on kLatest and passes; set kLatest with advance 1 ends one
  // second too late and is refused as a whole.
  const Case cases[] = {
      {R"({"cmd":"wall_clock","set":9223372036854775807})", false},
      {R"({"cmd":"wall_clock","set":18446744073709551615})", false},
      {R"({"cmd":"wall_clock","set":-1})", false},
      {R"({"cmd":"wall_clock","set":)" + std::to_string(WallClock::kLatest + 1) + "}", false},
      {R"({"cmd":"wall_clock","set":"10000-01-01 00:00:00"})", false},
      {R"({"cmd":"wall_clock","advance":1e19})", false},
      {R"({"cmd":"wall_clock","advance":-1e19})", false},
      {R"({"cmd":"wall_clock","advance":1e300})", false},
      {R"({"cmd":"wall_clock","advance":"1"})", false},
      {R"({"cmd":"wall_clock","set":)" + latest + R"(,"advance":1})", false},
      {R"({"cmd":"wall_clock","set":0,"advance":-1})", false},
      {R"({"cmd":"wall_clock","reset":true,"advance":)" + latest + "}", false},
      {R"({"cmd":"wall_clock","set":)" + latest + "}", true},
      {R"({"cmd":"wall_clock","set":0})", true},
      {R"({"cmd":"wall_clock","set":0,"advance":)" + latest + "}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts from the same moment, so an accepted set cannot leak into the next.
    WallClock::SetFixed(1766500000);
    const Json answer = Send(c.line);
    EXPECT_EQ(answer["ok"].get<bool>(), c.ok) << answer.dump();
    if (!c.ok) {
      EXPECT_TRUE(answer["error"].is_string());
      EXPECT_EQ(WallClock::Now(), 1766500000) << "a refused request leaves the clock";
    }
  }
  // The last moment formats with a four-digit year and reads back.
  WallClock::SetFixed(WallClock::kLatest);
  const Json at = Send(R"({"cmd":"wall_clock"})");
  EXPECT_EQ(at["epoch"], WallClock::kLatest);
  EXPECT_EQ(WallClock::Parse(at["now"].get<std::string>()), WallClock::kLatest) << at.dump();
}

}  // namespace
}  // namespace rubble
