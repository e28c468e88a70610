// The advertising facade over the SDK stand-ins: the boot sequence for each consent outcome,
// the rewarded callback rules row by row, a second facade, the store page and callbacks that
// outlive their caller.
#include "frontend_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/scenes/boot/boot_scene.h"
#include "platform/core/reflection.h"
#include "platform/input/device.h"
#include "platform/services/ad_consent.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/services/placement_ads.h"
#include "platform/services/services_commands.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Owns its engine and store by pointer, so that one test can throw both away and boot again for
// each row of a table. The usual order is Fresh, then Boot, then RunReal, with the constructor
// doing the first Fresh.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    Log::SetConsoleEcho(false);
    Fresh();
  }
  // The engine goes before the store, the reverse of their creation, so no engine outlives the
  // store it started with.
  ~AdsTest() override {
    test::ResetFrontEndStatics();
    engine.reset();
    store.reset();
    ResetServices();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }
  /// A fresh process: new engine and store, stand-ins and statics reset.
  void Fresh() {
    // The old engine and store are released before the new ones are made, so two of either never
    // exist side by side.
    engine.reset();
    store.reset();
    ResetServices();
    AnalyticsSdk::Reset();
    Log::Clear();
    store = std::make_unique<SettingsStore>();
    engine = std::make_unique<Engine>();
    test::ResetFrontEndStatics();
    menuLoads = 0;
    menuAt = -1;
  }
  /// The boot scene alone, with a main menu that counts its loads and remembers when.
  void Boot(const ServicesConfig& config) {
    // The services join the engine before the boot scene loads, because the boot sequence uses
    // them from its first frames.
    engine->AddSystem(std::make_unique<ServicesSystem>(config));
    RegisterGameTypes();
    RegisterBootScene(engine->Scenes());
    engine->Scenes().Register("MainMenu", [this](Engine&) {
      ++menuLoads;
      // Keeps the time of the first load only. A second load raises the count but cannot hide a
      // first one that came at the wrong moment.
      if (menuLoads == 1) menuAt = Time::RealTime();
    });
    engine->Scenes().Load(0);
    engine->Tick(kDt);
  }
  void RunReal(double seconds) { engine->RunSeconds(seconds, kDt); }
  // Goes through the static instance, so it can be used only after Boot has created the facade.
  MobAdsNetwork& Ads() { return *MobAdsNetwork::instance.Get(); }
  // Finds the text anywhere within a line logged since the last Log::Clear, which Fresh also
  // calls.
  bool Logged(const std::string& text) const {
    for (const auto& l : Log::Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<Engine> engine;
  int menuLoads = 0;
  // Stays at -1 when the menu was never loaded, which falls below the lower bound of every row.
  double menuAt = -1;
};

TEST_F(AdsTest, BootReachesTheMenuOnceForEveryConsentOutcome) {
  struct Case {
    const char* name;
    ConsentStatus initial;
    ConsentOutcome outcome;
    bool adsStart;
    // The expected moment minus 0.1 and plus 0.3 seconds. Consent given on the form takes 0.2 +
    // 0.2 and the two waits 6, so 6.4 lies within 6.3 to 6.7. A declined form skips one wait: 0.4
    // + 3 = 3.4, within 3.3 to 3.7.
    double menuFrom, menuTo;  // real seconds after start
  };
  // Consent latency 0.2 s for the update and 0.2 s for the form; boot waits 3 s + 3 s.
  const Case cases[] = {
      {"already obtained", ConsentStatus::Obtained, ConsentOutcome::Obtained, true, 5.9, 6.3},
      {"not required", ConsentStatus::Unknown, ConsentOutcome::NotRequired, true, 6.1, 6.5},
      {"obtained on the form", ConsentStatus::Unknown, ConsentOutcome::Obtained, true, 6.3, 6.7},
      {"declined", ConsentStatus::Unknown, ConsentOutcome::Declined, false, 3.3, 3.7},
      {"error", ConsentStatus::Unknown, ConsentOutcome::Error, false, 3.1, 3.5},
      {"error with consent from before", ConsentStatus::Obtained, ConsentOutcome::Error, true, 5.9, 6.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ServicesConfig config;
    config.ads.consent.initialStatus = c.initial;
    config.ads.consent.outcome = c.outcome;
    // Times are compared as differences from here, so the clock's value at the start of a row does
    // not matter.
    const double start = Time::RealTime();
    Boot(config);
    // Runs well past the latest expected moment of 6.7 seconds, so that a second menu load would
    // still be counted.
    RunReal(12);
    EXPECT_EQ(menuLoads, 1) << "one boot routine, one menu load";
    EXPECT_GE(menuAt - start, c.menuFrom);
    EXPECT_LE(menuAt - start, c.menuTo);
    EXPECT_EQ(AdSdk::IsInitialized(), c.adsStart);
    EXPECT_EQ(PlacementAds::IsInitialized(), c.adsStart);
    const bool error = c.outcome == ConsentOutcome::Error;
    // Only a consent error writes the key, with the value 0. In the other rows it must be absent,
    // which TryGetInt can tell from a stored 0.
    EXPECT_EQ(store->TryGetInt("Consent"), error ? std::optional<int>(0) : std::nullopt);
    EXPECT_EQ(Logged("Failed to gather consent with error: "), error);
    EXPECT_EQ(Logged("Showing app open ad."), c.adsStart);
  }
}

// A script (or a deep link) that leaves the boot scene before the boot sequence ends keeps the
// scene it went to: no app-open ad over it, no menu load seconds later.
TEST_F(AdsTest, BootLeftEarlyPullsNobodyBackToTheMenu) {
  // Left after consent came (0.5 s), or in the first frame, before it came: the boot sequence
  // then starts while the game is already elsewhere.
  for (const double leaveAfter : {0.5, 0.0})
  for (const ConsentOutcome outcome : {ConsentOutcome::Obtained, ConsentOutcome::Declined}) {
    SCOPED_TRACE(outcome == ConsentOutcome::Obtained ? "ads" : "no ads");
    SCOPED_TRACE(leaveAfter);
    Fresh();
    ServicesConfig config;
    config.ads.consent.outcome = outcome;
    Boot(config);
    engine->Scenes().Register("Elsewhere", [](Engine& e) { e.CreateObject("Elsewhere"); });
    RunReal(leaveAfter);
    engine->Scenes().Load("Elsewhere");
    RunReal(12);
    EXPECT_EQ(engine->Scenes().ActiveName(), "Elsewhere");
    EXPECT_EQ(menuLoads, 0);
    EXPECT_FALSE(Logged("Showing app open ad."));
  }
}

// Scripts read the boot scene's consent component like any other.
TEST_F(AdsTest, ConsentComponentIsReadableByAutomation) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Boot(config);
  ConsentController* consent = engine->FindFirst<ConsentController>();
  ASSERT_NE(consent, nullptr);
  const TypeInfo* t = Reflection::Of(*consent);
  ASSERT_NE(t, nullptr);
  // The getters return JSON, in which the status appears as the name of its enum value and not as
  // a number.
  EXPECT_EQ(t->FindField("status")->get(*consent), Json("Obtained"));
  EXPECT_EQ(t->FindField("canRequestAds")->get(*consent), Json(true));
}

TEST_F(AdsTest, ASecondFacadeRemovesItselfAndStartsNothing) {
  Boot({});
  MobAdsNetwork* first = MobAdsNetwork::instance.Get();
  RunReal(7);
  ASSERT_EQ(menuLoads, 1);
  // Loading the boot scene again creates a second facade. The first one has survived the scene
  // change, so the newcomer must remove itself and leave the instance alone.
  engine->Scenes().Load(0);
  RunReal(8);
  EXPECT_EQ(MobAdsNetwork::instance.Get(), first);
  EXPECT_EQ(engine->FindAll<MobAdsNetwork>().size(), 1u);
  EXPECT_EQ(menuLoads, 1) << "the copy ran no boot routine";
}

// Each row: how the stand-ins behave, what the request sees, which callback runs.
TEST_F(AdsTest, RewardedCallbacksFollowTheRules) {
  struct Case {
    const char* name;
    float primaryFill;
    ViewerAction primaryViewer;
    bool placementSupported;
    ViewerAction placementViewer;
    bool placementShowFails;
    bool requestWhileReloading;
    int success, fail;
    bool failBeforeReturn;
  };
  const Case cases[] = {
      {"primary watched to the end", 1, ViewerAction::WatchToEnd, true, ViewerAction::WatchToEnd, false, false, 1, 0, false},
      {"primary closed early", 1, ViewerAction::CloseEarly, true, ViewerAction::WatchToEnd, false, false, 0, 0, false},
      {"primary being reloaded", 1, ViewerAction::WatchToEnd, true, ViewerAction::WatchToEnd, false, true, 1, 0, false},
      {"placement watched", 0, ViewerAction::WatchToEnd, true, ViewerAction::WatchToEnd, false, false, 1, 0, false},
      {"placement skipped", 0, ViewerAction::WatchToEnd, true, ViewerAction::CloseEarly, false, false, 1, 0, false},
      {"placement show fails", 0, ViewerAction::WatchToEnd, true, ViewerAction::WatchToEnd, true, false, 0, 0, false},
      {"no network can show", 0, ViewerAction::WatchToEnd, false, ViewerAction::WatchToEnd, false, false, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ServicesConfig config;
    config.ads.rewarded.fillRate = c.primaryFill;
    config.ads.rewarded.viewer = c.primaryViewer;
    config.ads.rewarded.duration = 2;
    config.placementAds.supported = c.placementSupported;
    config.placementAds.placement.viewer = c.placementViewer;
    config.placementAds.placement.duration = 2;
    config.placementAds.placement.showFails = c.placementShowFails;
    config.ads.consent.initialStatus = ConsentStatus::Obtained;
    config.ads.appOpen.fillRate = 0;  // the boot's app-open ad would follow the video at once
    Boot(config);
    RunReal(2);  // initialised, ads loaded
    int success = 0, fail = 0;
    auto request = [&] { Ads().ShowRewardedAd([&] { ++success; }, [&] { ++fail; }); };
    if (c.requestWhileReloading) {
      request();
      // Watched and closed: a new rewarded ad is loading from the frame of the close.
      for (int i = 0; i < 600 && Ads().rewardedAd; ++i) engine->Tick(kDt);
      EXPECT_EQ(success, 1);
      ASSERT_FALSE(Ads().rewardedAd);
      EXPECT_TRUE(Ads().isRewardedAdLoaded);
      request();  // no video, no callback
      EXPECT_FALSE(FullScreenAdScreen::IsShowing());
    } else {
      request();
      EXPECT_EQ(fail, c.failBeforeReturn ? 1 : 0) << "the fail callback runs before the request returns";
    }
    RunReal(4);
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(fail, c.fail);
  }
}

// A component that exists only to own the callback, so that it can be destroyed while the video is
// still running.
struct Caller : ComponentOf<Caller> {
  int rewarded = 0;
  void Rewarded() { ++rewarded; }
};

TEST_F(AdsTest, ACallbackWhoseCallerIsGoneDoesNothing) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  config.ads.rewarded.duration = 2;
  Boot(config);
  RunReal(2);
  SceneObject& o = engine->CreateObject("Caller");
  Caller& caller = o.AddComponent<Caller>();
  // Callback ties the method to its component, so the call can be dropped once the component is
  // gone. A plain lambda holding the reference would reach into a destroyed object.
  Ads().ShowRewardedAd(MobAdsNetwork::Callback(caller, &Caller::Rewarded), {});
  engine->Destroy(&o);
  RunReal(4);  // the reward is earned after its owner was destroyed: nothing reaches it
  // The line proves that the video was shown and closed, so the moment of the reward did pass
  // after the owner was destroyed.
  EXPECT_TRUE(Logged("Rewarded ad full screen content closed."));
}

TEST_F(AdsTest, StorePageNeedsAPackageName) {
  std::vector<std::string> opened;
  // The hook records the address in place of opening it, so the test can see whether a page was
  // asked for and which package it names.
  Device::SetOpenHook([&](const std::string& url) { opened.push_back(url); });
  Boot({});
  Ads().PackageName = "";
  Ads().RateUs();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Logged("package name is not set"));
  Ads().PackageName = "com.rubble.citysmash";
  Ads().RateUs();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("com.rubble.citysmash"), std::string::npos);
}

TEST_F(AdsTest, ResumeShowsNoAppOpenAdRightAfterAFullScreenAd) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  config.ads.interstitial.duration = 1;
  config.ads.appOpen.duration = 1;
  config.frequencyCap.interstitialSeconds = 0;  // the interstitial is really shown
  Boot(config);
  RunReal(8);
  Ads().AppOpenRequired = true;
  Ads().ShowInterstitial();
  RunReal(2);
  ASSERT_TRUE(Ads().isAdClosed);
  Log::Clear();
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  EXPECT_FALSE(Logged("Showing app open ad.")) << "the return was caused by the interstitial";
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  EXPECT_TRUE(Logged("Showing app open ad."));
}

// An interstitial held back by the frequency cap is a request that finds no ad ready: the facade
// goes the way it goes for one not loaded (the second network's placement, itself held back, and a
// new primary request), and nothing comes on screen.
TEST_F(AdsTest, AnInterstitialHeldBackByTheCapTakesTheNotLoadedPath) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  config.ads.interstitial.duration = 1;
  config.ads.appOpen.fillRate = 0;
  Boot(config);
  RunReal(8);
  Ads().ShowInterstitial();
  RunReal(0.2);
  ASSERT_TRUE(Ads().isAdRunning) << "the first one is shown";
  RunReal(2);
  ASSERT_FALSE(FullScreenAdScreen::IsShowing());
  RunReal(1);
  const std::shared_ptr<InterstitialAd> held = Ads().interstitial1;
  ASSERT_TRUE(held) << "the next one is loaded";
  Ads().isAdClosed = false;
  Log::Clear();
  Ads().ShowInterstitial();
  RunReal(0.5);
  EXPECT_FALSE(FullScreenAdScreen::IsShowing()) << "held back: 3 s after the last one";
  EXPECT_FALSE(Ads().isAdRunning);
  EXPECT_TRUE(Ads().isAdClosed) << "set before the second network's placement is asked";
  EXPECT_NE(Ads().interstitial1, held) << "a new primary interstitial was requested";
  EXPECT_FALSE(Logged("Interstitial opened."));

  RunReal(90);
  Ads().ShowInterstitial();
  RunReal(0.2);
  EXPECT_TRUE(FullScreenAdScreen::IsShowing()) << "after the interval the next one shows";
}

// The consent answer is kept as a consent library keeps it, in a file of its own in the data
// folder: the second start of the app shows no form and starts the ads at once.
TEST_F(AdsTest, TheConsentAnswerIsKeptAcrossStarts) {
  test::TempDir dir;
  // A player at the screen closes full-screen ads by hand; here the app-open ad runs its course.
  std::ofstream(dir.Path() / "services.json") << R"({"ads": {"appOpen": {"viewer": "watch_to_end"}}})";
  auto start = [&] {
    Fresh();
    engine->AddSystem(std::make_unique<ServicesSystem>(dir.Path(), /*playerAtScreen=*/true));
    RegisterGameTypes();
    RegisterBootScene(engine->Scenes());
    engine->Scenes().Register("MainMenu", [this](Engine&) { ++menuLoads; });
    engine->Scenes().Load(0);
    engine->Tick(kDt);
  };
  start();
  RunReal(1);
  ASSERT_TRUE(AdConsent::IsFormShowing()) << "a first start asks";
  Automation::Register("consent_form", ConsentFormCommand);
  EXPECT_EQ(Automation::Handle({{"cmd", "consent_form"}, {"agree", true}})["status"], "obtained");
  RunReal(10);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "ad_consent.json"));

  for (int run = 2; run <= 3; ++run) {
    SCOPED_TRACE("start " + std::to_string(run));
    start();
    EXPECT_EQ(AdConsent::Status(), ConsentStatus::Obtained) << "known before gathering";
    bool asked = false;
    for (int i = 0; i < 10 * 60; ++i) {
      engine->Tick(kDt);
      asked = asked || AdConsent::IsFormShowing();
    }
    EXPECT_FALSE(asked) << "no form comes back";
    EXPECT_TRUE(AdSdk::IsInitialized());
    EXPECT_GE(menuLoads, 1);
  }

  // A refusal is an answer too: kept, not asked again, and no ads.
  std::filesystem::remove(dir.Path() / "ad_consent.json");
  start();
  RunReal(1);
  ASSERT_TRUE(AdConsent::IsFormShowing());
  AdConsent::AnswerForm(false);
  RunReal(5);
  start();
  bool asked = false;
  for (int i = 0; i < 5 * 60; ++i) {
    engine->Tick(kDt);
    asked = asked || AdConsent::IsFormShowing();
  }
  EXPECT_FALSE(asked);
  EXPECT_FALSE(AdSdk::IsInitialized()) << "still no ads";
  EXPECT_EQ(menuLoads, 1) << "the menu after the usual 3 s";
}

}  // namespace
}  // namespace rubble
