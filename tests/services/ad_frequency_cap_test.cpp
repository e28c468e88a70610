/*
 * Checks the minimum interval between full-screen ads, from the settings that define it to the ads
 * it holds back. The fixture applies the caps through ApplyServicesConfig, then takes ads through
 * load, CanShow, show and close while the tests pump the time that passes in between. The interval
 * counts from a close, and the record of closes is shared by both ad networks. The last test
 * covers only the parsing of the settings.
 */
#include "platform/services/ad_frequency_cap.h"

#include <functional>
#include <string>

#include "platform/services/ad_sdk.h"
#include "platform/services/full_screen_ad.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/services/placement_ads.h"
#include "platform/services/services_config.h"
#include "services/services_fixture.h"

namespace rubble {
namespace {

// The helpers are public because the case lambdas call them through a FrequencyCap reference, and
// a derived test class cannot reach protected members that way.
class FrequencyCap : public test::ServicesTest {
 public:
  void Configure(const FrequencyCapConfig& caps) {
    ServicesConfig c;
    // With a manual viewer an ad stays on screen until the test closes it, so the start of the
    // interval is under the test's control.
    for (FullScreenAdBehaviour* b : {&c.ads.interstitial, &c.ads.rewarded, &c.ads.appOpen, &c.placementAds.placement})
      b->viewer = ViewerAction::Manual;
    c.frequencyCap = caps;
    ApplyServicesConfig(c);
  }
  template <class Ad>
  std::shared_ptr<Ad> Load() {
    // The callback writes to this local by reference, so the load has to finish within the second
    // pumped below. The result stays null when the load fails.
    std::shared_ptr<Ad> held;
    auto done = [&held](std::shared_ptr<Ad> ad, std::optional<AdError>) { held = ad; };
    if constexpr (std::is_same_v<Ad, AppOpenAd>) Ad::Load("unit", ScreenOrientation::LandscapeLeft, AdRequest{}, done);
    else Ad::Load("unit", AdRequest{}, done);
    Run(1.0);
    return held;
  }
  /// Shows a fresh ad of the type and closes it at once; true when it came on screen.
  template <class Ad>
  bool ShowAndClose() {
    std::shared_ptr<Ad> ad = Load<Ad>();
    // Loading has already pumped one second by now, which counts towards the interval being
    // tested.
    if (!ad || !ad->CanShow()) return false;
    if constexpr (std::is_same_v<Ad, RewardedAd>) ad->Show(nullptr);
    else ad->Show();
    // Read before closing, since afterwards the ad is no longer on screen.
    const bool shown = ad->IsShowing();
    FullScreenAdScreen::Close();
    // The close event is delivered through the queue, so it needs a pump before the next step of a
    // test.
    Run(0.1);
    return shown;
  }
};

// The interval holds ads of a format back from the close of the last one; 0 turns it off.
TEST_F(FrequencyCap, AnAdOfACappedFormatIsNotReadyUntilTheIntervalHasPassed) {
  struct Case {
    const char* name;
    FrequencyCapConfig caps;
    std::function<bool(FrequencyCap&)> first, second;
    double wait;  // real seconds between the first close and the second try
    bool secondShown;
  };
  auto interstitial = [](FrequencyCap& t) { return t.ShowAndClose<InterstitialAd>(); };
  auto rewarded = [](FrequencyCap& t) { return t.ShowAndClose<RewardedAd>(); };
  auto appOpen = [](FrequencyCap& t) { return t.ShowAndClose<AppOpenAd>(); };
  // The cap that applies is that of the format about to be shown. An app-open ad therefore delays
  // an interstitial, while an interstitial does not delay an app-open ad, whose own interval is 0.
  // Empty braces mean the defaults, and the second number in the braces is the rewarded interval.
  // In the 88 s row the pumps after the close and during the load add about 1.1 s, giving 89.1 s,
  // still short of 90.
  const Case cases[] = {
      {"interstitial 10 s later, default 90 s", {}, interstitial, interstitial, 10, false},
      {"interstitial 88 s later", {}, interstitial, interstitial, 88, false},
      {"interstitial 90 s later", {}, interstitial, interstitial, 90.1, true},
      {"cap 0 is off", {0, 0, 0}, interstitial, interstitial, 0, true},
      {"an interstitial after an app-open ad", {}, appOpen, interstitial, 10, false},
      {"an app-open ad after an interstitial (its own cap is off)", {}, interstitial, appOpen, 0, true},
      {"rewarded videos, asked for by the player, are not capped", {}, rewarded, rewarded, 0, true},
      {"nor held back by an interstitial", {}, interstitial, rewarded, 0, true},
      {"a rewarded cap when one is set", {0, 30, 0}, rewarded, rewarded, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears the record of the previous row's closes, which would otherwise hold back this
    // row's first ad.
    ResetServices();
    Configure(c.caps);
    ASSERT_TRUE(c.first(*this));
    // Coarse steps keep the long waits cheap. A wait that is no multiple of 0.5 is rounded up, so
    // 90.1 becomes 181 steps, or 90.5 s.
    Run(c.wait, 0.5);
    EXPECT_EQ(c.second(*this), c.secondShown);
  }
}

// A held-back ad stays loaded and says it is not ready; shown anyway it fails as not ready and
// is not used up.
TEST_F(FrequencyCap, AHeldBackAdStaysLoadedAndShowsAfterTheInterval) {
  Configure({});
  ASSERT_TRUE(ShowAndClose<InterstitialAd>());
  std::shared_ptr<InterstitialAd> ad = Load<InterstitialAd>();
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->CanShow());
  // About 1.1 s have passed since the close, so close to 88.9 s remain; 80 leaves a margin.
  EXPECT_GT(AdFrequencyCap::SecondsLeft(AdFormat::Interstitial), 80.0);
  std::string failure;
  ad->onFailedToShow.Add([&](const AdError& e) { failure = e.message; });
  ad->Show();
  Run(0.1);
  EXPECT_EQ(failure, "The ad is not ready yet.");
  EXPECT_FALSE(FullScreenAdScreen::IsShowing());
  // Together with the earlier pumps this makes about 91.2 s since the close, just past the default
  // 90.
  Run(90, 0.5);
  EXPECT_TRUE(ad->CanShow()) << "not used up by the refused show";
  ad->Show();
  EXPECT_TRUE(ad->IsShowing());
}

// Records show events in order as short strings, keeping "not ready" apart from other failures.
// One object serves as listener for both initialisation and showing; clicks and initialisation
// results are ignored.
struct ShowListener : PlacementShowListener, PlacementInitListener {
  std::vector<std::string> events;
  void OnInitializationComplete() override {}
  void OnInitializationFailed(PlacementInitError, const std::string&) override {}
  void OnShowStart(const std::string& id) override { events.push_back("start " + id); }
  void OnShowClick(const std::string&) override {}
  void OnShowFailure(const std::string& id, PlacementShowError e, const std::string&) override {
    events.push_back(std::string(e == PlacementShowError::NotReady ? "not ready " : "failed ") + id);
  }
  void OnShowComplete(const std::string& id, PlacementShowCompletion) override { events.push_back("complete " + id); }
};

// Both networks share the record: the second network's interstitial placement is held back after
// the first network's interstitial, and its rewarded placement is not.
TEST_F(FrequencyCap, TheSecondNetworkSharesTheCapAndItsRewardedPlacementIsNotHeldBack) {
  Configure({});
  ShowListener listener;
  PlacementAds::Initialize("game", false, &listener);
  Run(1.0);
  PlacementAds::Load("Interstitial_Android", nullptr);
  // This id is in the default set of rewarded placements, and that is what exempts it from the
  // interstitial interval.
  PlacementAds::Load("Rewarded_Android", nullptr);
  Run(1.0);
  ASSERT_TRUE(ShowAndClose<InterstitialAd>());
  PlacementAds::Show("Interstitial_Android", &listener);
  Run(0.1);
  EXPECT_TRUE(PlacementAds::IsLoaded("Interstitial_Android")) << "held back, still loaded";
  PlacementAds::Show("Rewarded_Android", &listener);
  Run(0.1);
  // The rewarded placement has a manual viewer too, so its completion is reported only after this
  // close.
  FullScreenAdScreen::Close();
  Run(0.1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"not ready Interstitial_Android", "start Rewarded_Android",
                                                         "complete Rewarded_Android"}));
}

// Parsing needs no running services, so this is a plain test with its own log capture.
TEST(FrequencyCapConfig, ReadFromTheServicesFileWithZeroForOff) {
  LogCapture log;
  const ServicesConfig c = ParseServicesConfig(
      R"({"frequencyCap": {"interstitialSeconds": 0, "appOpenSeconds": 240},
          "placementAds": {"rewardedPlacements": ["Video_Reward"]}})");
  EXPECT_EQ(c.frequencyCap.interstitialSeconds, 0);
  EXPECT_EQ(c.frequencyCap.appOpenSeconds, 240);
  EXPECT_EQ(c.frequencyCap.rewardedSeconds, 0) << "left out: the default";
  EXPECT_EQ(c.placementAds.rewardedPlacements, (std::set<std::string>{"Video_Reward"}));
  EXPECT_EQ(ServicesConfig{}.frequencyCap.interstitialSeconds, 90) << "an interstitial at most every 90 s by default";
  // One value is out of range and one list holds a number instead of a string. Each falls back to
  // its own default and warns, hence at least two warnings below.
  const ServicesConfig bad = ParseServicesConfig(
      R"({"frequencyCap": {"interstitialSeconds": -5}, "placementAds": {"rewardedPlacements": [3]}})");
  EXPECT_EQ(bad.frequencyCap.interstitialSeconds, 90) << "a bad value keeps the default";
  EXPECT_EQ(bad.placementAds.rewardedPlacements, (std::set<std::string>{"Rewarded_Android"}));
  EXPECT_GE(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace rubble
