/*
 * Checks conversion between whole seconds and text, and a clock that can be fixed, advanced and
 * reset. The clock is static state shared by the tests, so the fixture resets it after each one.
 */
#include "platform/core/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace rubble {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  ~WallClockTest() override { WallClock::Reset(); }
};

TEST_F(WallClockTest, TextReadsBackToTheSameSecond) {
  // Adding 86399 gives the last second within one day's span, and the leap day tests the calendar
  // arithmetic.
  for (const std::int64_t t : {0LL, 1766500000LL, 1766500000LL + 86399, 951782400LL /* 29 Feb 2000 */, 4102444799LL}) {
    SCOPED_TRACE(t);
    const std::string text = WallClock::Format(t);
    EXPECT_EQ(text.size(), 19u) << text;
    const auto back = WallClock::Parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, t) << text;
  }
}

TEST_F(WallClockTest, OnlyTheTextFormNamesAMoment) {
  // Covers missing parts, fields out of range, a day the month lacks, trailing text and wrong
  // separators.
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
  // Real time may have moved on since before was read, so only a lower bound can be checked.
  EXPECT_GE(WallClock::Now(), before);
  WallClock::Advance(3600);  // a running clock keeps the offset
  EXPECT_GE(WallClock::Now(), before + 3600);
}

}  // namespace
}  // namespace rubble
