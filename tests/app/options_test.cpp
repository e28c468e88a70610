/*
 * Passes argument lists to ParseOptions and checks which are accepted. A refusal is an empty
 * optional with the reason left in the error string, which the tests also inspect.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace rubble {
namespace {

// A frame time of 1e-300 once made advance's frame limit overflow to a negative number, and
// 1e-9 made a 0.001 s advance run a million frames.
TEST(RunOptionsTest, FixedFrameTimeOutsideItsRangeIsRefusedAtStart) {
  struct Case {
    const char* value;
    bool accepted;
  };
  // Both ends of the range, 0.0001 and 1, are accepted, and 0.00009 falls just below. "1/60" fails
  // because a fraction is not evaluated.
  const Case cases[] = {
      {"0.016666", true}, {"0.0001", true}, {"1", true},  {"1e-9", false}, {"1e-300", false}, {"0.00009", false},
      {"0", false},       {"-0.01", false}, {"1.5", false}, {"inf", false}, {"nan", false},    {"1/60", false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto o = ParseOptions({"--headless", "--fixed-frame-time", c.value}, error);
    EXPECT_EQ(o.has_value(), c.accepted) << c.value << ": " << error;
    if (!c.accepted) {
      EXPECT_NE(error.find("--fixed-frame-time"), std::string::npos) << c.value;
    }
  }
}

TEST(RunOptionsTest, RunBudgetMustBeAWholeNumberOfFrames) {
  // 100000001 is one above the largest accepted value, which is checked after the loop.
  for (const char* bad : {"1e300", "100000001", "-1"}) {
    std::string error;
    EXPECT_FALSE(ParseOptions({"--seconds", bad}, error).has_value()) << bad;
  }
  std::string error;
  EXPECT_TRUE(ParseOptions({"--seconds", "100000000"}, error).has_value()) << error;
}

TEST(RunOptionsTest, ImportIsRepeatableAndNeedsAFile) {
  std::string error;
  const auto o = ParseOptions({"--import", "a.obj", "--headless", "--import", "b c.glb"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  // Files keep their command-line order, even with another option between them.
  EXPECT_EQ(o->imports, (std::vector<std::string>{"a.obj", "b c.glb"}));
  EXPECT_FALSE(ParseOptions({"--import"}, error).has_value());
  EXPECT_EQ(error, "--import needs a value");
}

}  // namespace
}  // namespace rubble
