/*
 * Follows full-screen ads from load to close and checks which events they raise and in what order.
 * Load and Attach hook handlers that append to one shared trace, and the tests compare that trace
 * with the expected sequence after pumping the queue. Results and events arrive through the queue,
 * so a test must pump before it looks at them. The last two tests cover SDK initialisation and the
 * seeded fill draw.
 */
#include "platform/services/full_screen_ad.h"

#include <functional>

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "services/services_fixture.h"

namespace rubble {
namespace {

using Trace = std::vector<std::string>;

class FullScreenAdPaths : public test::ServicesTest {
 protected:
  // Loads the way the game's facade does: keep the ad, attach its closed handler.
  template <class Ad, class... Extra>
  std::shared_ptr<Ad> Load(Extra... extra) {
    // Filled by the callback through a reference, so the load must complete during the pump below.
    // It stays null after a failed load.
    std::shared_ptr<Ad> held;
    const std::size_t before = trace.size();
    Ad::Load("unit", extra..., AdRequest{}, [this, &held](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
      if (error) {
        trace.push_back("load failed: " + error->message);
        return;
      }
      held = ad;
      trace.push_back("loaded");
      // Hooked here and not in Attach, so "closed" is traced even for ads that were never
      // attached, and only once for those that were.
      ad->onClosed.Add([this] { trace.push_back("closed"); });
    });
    EXPECT_EQ(trace.size(), before) << "results arrive later, on the queue";
    Run(1.0);
    return held;
  }
  void Attach(FullScreenAd& ad) {
    ad.onOpened.Add([this] { trace.push_back("opened"); });
    ad.onImpression.Add([this] { trace.push_back("impression"); });
    ad.onPaid.Add([this](const AdValue& v) { trace.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode); });
    ad.onFailedToShow.Add([this](const AdError& e) { trace.push_back("failed: " + e.message); });
  }

  // One list for all ads of a test, so the order of events between two ads can be checked as well.
  Trace trace;
};

// Each outcome the game's callback table must handle, produced by configuration alone.
TEST_F(FullScreenAdPaths, EveryRewardedPathComesFromConfiguration) {
  struct Case {
    const char* name;
    std::function<void(AdSdkConfig&)> configure;
    bool offline;
    Trace expected;
  };
  // The reward comes before the close, so a game must not wait for the closed event to pay it out.
  const Trace watched = {"loaded", "opened", "impression", "paid 12000 USD", "reward", "closed"};
  const std::vector<Case> cases = {
      {"loaded and reward earned", [](AdSdkConfig& c) { c.rewarded.viewer = ViewerAction::WatchToEnd; }, false, watched},
      {"no fill", [](AdSdkConfig& c) { c.rewarded.fillRate = 0; }, false, {"load failed: No fill."}},
      {"show fails", [](AdSdkConfig& c) { c.rewarded.showFails = true; }, false, {"loaded", "failed: The ad could not be shown."}},
      {"closed early",
       [](AdSdkConfig& c) {
         c.rewarded.viewer = ViewerAction::CloseEarly;
         // Leaving after 2 seconds comes before the countdown ends, so the expected trace has no
         // reward but still a paid impression.
         c.rewarded.closeEarlyAfter = 2;
       },
       false,
       {"loaded", "opened", "impression", "paid 12000 USD", "closed"}},
      {"offline", [](AdSdkConfig&) {}, true, {"load failed: Network error: no network connection."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetServices();
    trace.clear();
    AdSdkConfig config;
    c.configure(config);
    AdSdk::Configure(config);
    Device::SetReachable(!c.offline);
    std::shared_ptr<RewardedAd> ad = Load<RewardedAd>();
    // A failed load leaves no ad, and then the trace alone is checked.
    if (ad) {
      EXPECT_TRUE(ad->CanShow());
      Attach(*ad);
      ad->Show([this](const AdReward& r) {
        EXPECT_GT(r.amount, 0);
        trace.push_back("reward");
      });
      Run(20);
      // This holds for the row whose show fails as well: a failed show uses the ad up, unlike one
      // refused by the frequency cap.
      EXPECT_FALSE(ad->CanShow()) << "an ad is shown once";
    }
    EXPECT_EQ(trace, c.expected);
    EXPECT_FALSE(FullScreenAdScreen::IsShowing());
  }
}

TEST_F(FullScreenAdPaths, GameDrawsAndClosesTheScreen) {
  AdSdkConfig config;
  config.rewarded.viewer = ViewerAction::Manual;
  config.rewarded.duration = 10;
  AdSdk::Configure(config);
  auto ad = Load<RewardedAd>();
  ASSERT_TRUE(ad);
  bool rewarded = false;
  ad->Show([&](const AdReward&) { rewarded = true; });
  Run(4);
  auto view = FullScreenAdScreen::Current();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->kind, FullScreenAdKind::Rewarded);
  // 10 s minus the 4 s pumped leaves 6; the tolerance allows for about two steps of 0.05 s.
  EXPECT_NEAR(view->Remaining(), 6.0, 0.11);
  EXPECT_TRUE(ad->IsShowing());
  // Brings the total to 11 s, past the 10 s countdown. The manual viewer keeps the ad on screen
  // after that.
  Run(7);
  EXPECT_TRUE(rewarded) << "pays when the countdown ends, before the close button is pressed";
  EXPECT_TRUE(FullScreenAdScreen::IsShowing());
  EXPECT_TRUE(FullScreenAdScreen::Close());
  EXPECT_FALSE(FullScreenAdScreen::IsShowing());
  Run(0.1);
  // Attach was not called, so the opening, impression and payment are not in the trace.
  EXPECT_EQ(trace, (Trace{"loaded", "closed"}));
  EXPECT_FALSE(FullScreenAdScreen::Close()) << "nothing left to close";
}

TEST_F(FullScreenAdPaths, InterstitialAndAppOpenOpenAndClose) {
  auto interstitial = Load<InterstitialAd>();
  auto appOpen = Load<AppOpenAd>(ScreenOrientation::LandscapeLeft);
  ASSERT_TRUE(interstitial && appOpen);
  EXPECT_NE(appOpen->ResponseInfo().find("unit"), std::string::npos);
  // Drops the two "loaded" entries so that only show events are compared.
  trace.clear();
  Attach(*interstitial);
  Attach(*appOpen);
  interstitial->Show();
  appOpen->Show();  // one full-screen ad at a time
  Run(10);
  // The refusal of the second ad is delivered while the first is still on screen, so it comes
  // before "closed".
  EXPECT_EQ(trace, (Trace{"opened", "impression", "paid 6000 USD", "failed: Another full-screen ad is already showing.", "closed"}));
  trace.clear();
  interstitial->Show();
  Run(0.1);
  EXPECT_EQ(trace, (Trace{"failed: The ad has already been shown."}));
}

TEST_F(FullScreenAdPaths, DestroyedAdRaisesNothing) {
  auto ad = Load<InterstitialAd>();
  ASSERT_TRUE(ad);
  trace.clear();
  Attach(*ad);
  ad->Show();
  // Destroyed before any pump, so the events of the show are still pending. They must be dropped
  // and the screen taken down, and the closed handler from Load must stay silent too.
  ad->Destroy();
  Run(10);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(FullScreenAdScreen::IsShowing());
}

// Guards the ownership of the screen: once a second ad has taken it over, destroying the first
// must not clear it, even though the first one's close event is still pending.
TEST_F(FullScreenAdPaths, DestroyingAClosedAdLeavesTheNextOneOnScreen) {
  AdSdkConfig config;
  config.interstitial.viewer = ViewerAction::Manual;
  AdSdk::Configure(config);
  AdFrequencyCap::Configure({0, 0, 0});  // the second one follows at once
  auto first = Load<InterstitialAd>();
  auto second = Load<InterstitialAd>();
  ASSERT_TRUE(first && second);
  first->Show();
  EXPECT_TRUE(FullScreenAdScreen::Close());
  second->Show();  // in the same frame, before the close event is delivered
  first->Destroy();
  EXPECT_TRUE(second->IsShowing());
  EXPECT_FALSE(first->IsShowing());
  EXPECT_TRUE(FullScreenAdScreen::IsShowing());
}

TEST_F(FullScreenAdPaths, InitialisationAndTheMainThreadExecutor) {
  std::vector<std::string> order;
  AdSdk::SetRaiseAdEventsOnMainThread(true);
  AdSdk::Initialize([&](const AdInitStatus& status) {
    EXPECT_FALSE(status.adapters.empty());
    order.push_back("init complete");
    // Queued from inside a callback that is itself run by a pump, to show that such work is not
    // run in the same pass.
    AdSdk::RunOnMainThread([&] { order.push_back("executor"); });
  });
  EXPECT_FALSE(AdSdk::IsInitialized());
  // A single step of exactly the latency is enough: work due at that very moment is run.
  ServiceQueue::Main().Advance(AdSdk::Config().initLatency);
  EXPECT_TRUE(AdSdk::IsInitialized());
  EXPECT_EQ(order, (std::vector<std::string>{"init complete"})) << "the executor's work waits for the next pump";
  ServiceQueue::Main().Advance(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"init complete", "executor"}));
}

TEST_F(FullScreenAdPaths, PartialFillRateIsSeededAndDeterministic) {
  auto draws = [](unsigned seed) {
    AdSdk::Seed(seed);
    std::string s;
    // Forty draws at one half make a string in which both results are expected. Seeding restarts
    // the sequence, so the outcome for seed 7 is the same on every run.
    for (int i = 0; i < 40; ++i) s += AdSdk::DrawFill(0.5f) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(draws(7), draws(7));
  const std::string s = draws(7);
  EXPECT_NE(s.find('1'), std::string::npos);
  EXPECT_NE(s.find('0'), std::string::npos);
}

}  // namespace
}  // namespace rubble
