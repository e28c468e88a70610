/*
 * Checks a clock that turns seconds into date text and back, can be fixed at a moment, and can be
 * moved by an offset. Moments outside the range from kEarliest to kLatest are refused by SetFixed
 * and Advance, while Moved and Format hold them to the nearest end. All of this is static state
 * shared by the whole process.
 */
#include "platform/core/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ctime>
#include <string>

namespace rubble {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early, so a fixed time or an offset cannot leak into
  // the next test.
  ~WallClockTest() override { WallClock::Reset(); }
};

TEST_F(WallClockTest, TextReadsBackToTheSameSecond) {
  for (const std::int64_t t : {0LL, 1766500000LL, 1766500000LL + 86399, 951782400LL /* 29 Feb 2000 */, 4102444799LL}) {
    SCOPED_TRACE(t);
    const std::string text = WallClock::Format(t);
    // Ten characters of date, a space and eight of time.
    EXPECT_EQ(text.size(), 19u) << text;
    const auto back = WallClock::Parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, t) << text;
  }
}

TEST_F(WallClockTest, OnlyTheTextFormNamesAMoment) {
  // Some of these have the right shape but name no real moment. A lenient calendar conversion
  // would roll 30 February 2026 over to 2 March and 24:00:00 to the next midnight instead of
  // refusing them.
  for (const char* bad : {"", "yesterday", "2026-12-23", "2026-12-23 10:00", "2026-13-01 10:00:00", "2026-02-30 10:00:00",
                          "2026-12-23 24:00:00", "2026-12-23 10:60:00", "2026-12-23 10:00:00x", "2026/12/23 10:00:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(WallClock::Parse(bad).has_value());
  }
}

TEST_F(WallClockTest, FixedClockStandsAndMovesOnlyWhenTold) {
  const std::int64_t before = WallClock::Now();
  EXPECT_FALSE(WallClock::IsFixed());
  WallClock::SetFixed(1766500000);
  EXPECT_EQ(WallClock::Now(), 1766500000);
  WallClock::Advance(86400);
  EXPECT_EQ(WallClock::Now(), 1766500000 + 86400);
  WallClock::Reset();
  EXPECT_GE(WallClock::Now(), before);
  WallClock::Advance(3600);  // a running clock keeps the offset
  EXPECT_GE(WallClock::Now(), before + 3600);
}

// A fixed clock at INT64_MAX moved by a second overflowed; a countdown started near the end of
// the range overflowed its end time.
TEST_F(WallClockTest, MovesThatLeaveTheDateRangeAreRefusedOrHeld) {
  struct Case {
    std::int64_t from;
    std::int64_t by;
    bool accepted;
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // kLatest moved by kMax does not fit in 64 bits, and the lowest 64-bit value cannot be negated.
  // Signed overflow is undefined, so the range has to be checked before adding.
  const Case cases[] = {
      {WallClock::kLatest, 1, false},  {WallClock::kLatest, kMax, false}, {0, -1, false},
      {0, std::numeric_limits<std::int64_t>::min(), false}, {0, WallClock::kLatest, true},
      {WallClock::kLatest, -WallClock::kLatest, true}, {1766500000, 86400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.by));
    ASSERT_TRUE(WallClock::SetFixed(c.from));
    EXPECT_EQ(WallClock::Advance(c.by), c.accepted);
    // A refused move leaves the clock where it was; it does not go part of the way.
    EXPECT_EQ(WallClock::Now(), c.accepted ? c.from + c.by : c.from);
    // Moved holds what Advance refuses to the nearest end.
    EXPECT_EQ(WallClock::Moved(c.from, c.by),
              c.accepted ? c.from + c.by : (c.by > 0 ? WallClock::kLatest : WallClock::kEarliest));
  }
  for (const std::int64_t t : {kMax, WallClock::kLatest + 1, std::int64_t{-1}}) {
    // Fixed anew for each value, so the check below shows that a refused SetFixed keeps the
    // earlier moment.
    WallClock::SetFixed(1766500000);
    EXPECT_FALSE(WallClock::SetFixed(t)) << t;
    EXPECT_EQ(WallClock::Now(), 1766500000);
  }
  // Text stays within the range both ways: a year the calendar record cannot hold once
  // formatted as "1900-01-00".
  EXPECT_EQ(WallClock::Format(kMax), WallClock::Format(WallClock::kLatest));
  EXPECT_EQ(WallClock::Format(std::numeric_limits<std::int64_t>::min()), WallClock::Format(WallClock::kEarliest));
  EXPECT_FALSE(WallClock::Parse("1950-06-01 12:00:00").has_value());
  EXPECT_FALSE(WallClock::Parse("9999-12-31 23:59:59").has_value()) << "past the last moment in every zone";
}

}  // namespace
}  // namespace rubble
