/*
 * Checks when the rating prompt may appear: after enough counted events and enough days, and not
 * again once the player has answered with Rate. The prompt reads time through a clock function and
 * keeps its counters in a SettingsStore, so the tests move time by changing a number and check
 * persistence by reopening the store.
 */
#include "platform/services/rate_prompt.h"

#include "platform/store/settings_store.h"
#include "services/services_fixture.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

// Seconds in a day; the clock used here counts in seconds.
constexpr double kDay = 86400;

class RatePromptRules : public test::ServicesTest {
 protected:
  RatePromptConfig Config(int events, int days) {
    RatePromptConfig c;
    c.eventsBeforePrompt = events;
    c.daysAfterFirstStart = days;
    c.daysBeforeReminding = 2;
    return c;
  }
  // Reads the fixture's now on every call, so adding to now moves time on for a prompt that
  // already exists.
  std::function<double()> Clock() {
    return [this] { return now; };
  }
  SettingsStore store;
  // One hour into day 20000, so the stored first-start day must come out as the whole number
  // 20000.
  double now = 20000 * kDay + 3600;
};

TEST_F(RatePromptRules, ShowsOnceEventsAndDaysAreEnough) {
  RatePrompt prompt(Config(3, 2), store, Clock());
  int shown = 0;
  prompt.onShow.Add([&] { ++shown; });
  // Asks before each increment, at counts 0, 1 and 2, all below the required 3.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(prompt.ShowIfConditionsMet());
    prompt.IncrementEventCount();
  }
  EXPECT_FALSE(prompt.ShowIfConditionsMet()) << "enough events, too few days";
  now += 2 * kDay;
  EXPECT_TRUE(prompt.ShowIfConditionsMet());
  EXPECT_TRUE(prompt.IsShowing());
  EXPECT_FALSE(prompt.ShowIfConditionsMet()) << "already on screen";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(RatePrompt::Current(), &prompt);
}

TEST_F(RatePromptRules, LaterWaitsAndNeverOrRateEndIt) {
  RatePrompt prompt(Config(1, 0), store, Clock());
  prompt.IncrementEventCount();
  ASSERT_TRUE(prompt.ShowIfConditionsMet());
  prompt.Answer(RateAnswer::Later);
  prompt.IncrementEventCount();
  // There are events enough, but Later starts a wait of 2 days that more events do not shorten.
  EXPECT_FALSE(prompt.ShowIfConditionsMet());
  now += 2 * kDay;
  EXPECT_TRUE(prompt.ShowIfConditionsMet());
  RateAnswer answered = RateAnswer::Later;
  prompt.onAnswer.Add([&](RateAnswer a) { answered = a; });
  prompt.Answer(RateAnswer::Rate);
  EXPECT_EQ(answered, RateAnswer::Rate);
  // Far more events and days than the rules ask for, to show that Rate ends the prompting for
  // good.
  for (int i = 0; i < 10; ++i) prompt.IncrementEventCount();
  now += 100 * kDay;
  EXPECT_FALSE(prompt.ShowIfConditionsMet());
}

TEST_F(RatePromptRules, CountersLiveInTheStore) {
  test::TempDir dir;
  {
    // The inner scope destroys the first store before the folder is read again.
    SettingsStore disk({dir.Path()});
    RatePrompt prompt(Config(2, 0), disk, Clock());
    prompt.IncrementEventCount();
  }
  SettingsStore disk({dir.Path()});
  RatePrompt prompt(Config(2, 0), disk, Clock());
  EXPECT_EQ(prompt.EventCount(), 1);
  EXPECT_EQ(disk.GetInt(RatePrompt::kFirstStartDayKey), 20000);
  // The stored 1 plus this one makes the required 2, and with 0 days to wait the prompt may show
  // at once.
  prompt.IncrementEventCount();
  EXPECT_TRUE(prompt.ShowIfConditionsMet());
}

}  // namespace
}  // namespace rubble
