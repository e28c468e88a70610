/*
 * Checks what the analytics facade leaves in the SDK's event list: how numbers become text, how
 * ids are joined with colons, and in which order paired events go out. The facade sends and the
 * tests read the list straight from the SDK. That list is static and shared by the whole process,
 * so the fixture resets the SDK, initializes it through the facade and only then lets a test send.
 */
#include "game/services/analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics_sdk.h"

namespace rubble {
namespace {

class AnalyticsFacade : public ::testing::Test {
 protected:
  AnalyticsFacade() {
    Log::SetConsoleEcho(false);
    AnalyticsSdk::Reset();
    Analytics::initialize(7);
    // Drops anything initialization queued, because the tests compare whole lists, exact sizes and
    // fixed indexes.
    AnalyticsSdk::ClearEvents();
  }
  ~AnalyticsFacade() override {
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }
  static const std::vector<AnalyticsEvent>& Events() { return AnalyticsSdk::Events(); }
};

TEST(AnalyticsNumberText, WholeNumbersHaveNoDecimalPoint) {
  struct Case {
    float value;
    const char* text;
  };
  // 1234567 is below 2^24, so a float holds it exactly and all seven digits must appear, where six
  // significant digits would give 1.23457e+06. 0.1f is not exact in binary, yet must read as the
  // short 0.1.
  for (const Case c : {Case{1, "1"}, Case{12, "12"}, Case{0, "0"}, Case{-3, "-3"}, Case{0.5f, "0.5"}, Case{2.25f, "2.25"},
                       Case{1234567, "1234567"}, Case{0.1f, "0.1"}})
    EXPECT_EQ(Analytics::NumberText(c.value), c.text) << c.value;
}

TEST_F(AnalyticsFacade, LogEventJoinsCategoryNameAndValue) {
  Analytics::LogEvent("GamePlay", "Missile_Attack", 3);
  Analytics::LogEvent("MainMenu", "Play_Button_Clicked", 1);
  // A screen has no number: its id is a fixed category and the name, two parts instead of three.
  Analytics::LogScreen("Garage");
  EXPECT_EQ(AnalyticsSdk::DesignIds(),
            (std::vector<std::string>{"GamePlay:Missile_Attack:3", "MainMenu:Play_Button_Clicked:1", "screenName:Garage"}));
}

TEST_F(AnalyticsFacade, LevelEventsSendProgressionThenDesign) {
  struct Case {
    void (*call)(int);
    ProgressionStatus status;
    const char* design;
  };
  for (const Case c : {Case{&Analytics::LogLevelStart, ProgressionStatus::Start, "GamePlay:LevelStart:2"},
                       Case{&Analytics::LogLevelComplete, ProgressionStatus::Complete, "GamePlay:LevelComplete:2"},
                       Case{&Analytics::LogLevelFail, ProgressionStatus::Fail, "GamePlay:LevelFail:2"}}) {
    // Without this the second case would find four events, and index 0 would still be the first
    // case's.
    AnalyticsSdk::ClearEvents();
    c.call(2);
    ASSERT_EQ(Events().size(), 2u) << c.design;
    EXPECT_EQ(Events()[0].kind, AnalyticsEventKind::Progression);
    EXPECT_EQ(Events()[0].status, c.status);
    EXPECT_EQ(Events()[0].progression01, "GamePlay");
    EXPECT_EQ(Events()[0].progression02, "Level");
    EXPECT_EQ(Events()[0].score, 2);
    EXPECT_EQ(Events()[1].kind, AnalyticsEventKind::Design);
    EXPECT_EQ(Events()[1].eventId, c.design);
  }
}

TEST_F(AnalyticsFacade, RewardedVideoEventsSendDesignThenAd) {
  struct Case {
    void (*call)(const std::string&, const std::string&, int);
    AnalyticsAdAction action;
  };
  for (const Case c : {Case{&Analytics::rewardGivenToUser, AnalyticsAdAction::RewardReceived},
                       Case{&Analytics::rewardedVideoFailed, AnalyticsAdAction::FailedShow}}) {
    AnalyticsSdk::ClearEvents();
    // The one call feeds both events: the category returns as the ad's SDK name and the number, as
    // text, as its placement.
    c.call("GamePlay", "DoubleReward_Given", 1);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].eventId, "GamePlay:DoubleReward_Given:1");
    EXPECT_EQ(Events()[1].kind, AnalyticsEventKind::Ad);
    EXPECT_EQ(Events()[1].adAction, c.action);
    EXPECT_EQ(Events()[1].adType, AnalyticsAdType::RewardedVideo);
    EXPECT_EQ(Events()[1].adSdkName, "GamePlay");
    EXPECT_EQ(Events()[1].adPlacement, "1");
  }
}

TEST_F(AnalyticsFacade, GameOverEndsTheSession) {
  Analytics::GameOver();
  // Stops here on an empty list, since back() would then be undefined.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back().kind, AnalyticsEventKind::SessionEnd);
}

}  // namespace
}  // namespace rubble
