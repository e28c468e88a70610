/*
 * Runs the placement ad network through initialising, loading and showing, with one Recorder
 * listening at every stage and writing a text line per event. The tests compare those lines with
 * an expected list, so both the order and the message text matter. Each stage reports through the
 * service queue, so a test pumps with Run before it starts the next one. Failures are produced by
 * configuration or by cutting the network.
 */
#include "platform/services/placement_ads.h"

#include <memory>

#include "platform/services/full_screen_ad_screen.h"
#include "platform/input/device.h"
#include "services/services_fixture.h"

namespace rubble {
namespace {

// Listens to everything, as the game's facade does, and writes one line per event.
struct Recorder : PlacementInitListener, PlacementLoadListener, PlacementShowListener {
  std::vector<std::string> lines;
  void OnInitializationComplete() override { lines.push_back("init complete"); }
  void OnInitializationFailed(PlacementInitError, const std::string& m) override { lines.push_back("init failed: " + m); }
  void OnPlacementLoaded(const std::string& id) override { lines.push_back("loaded " + id); }
  void OnPlacementFailedToLoad(const std::string& id, PlacementLoadError, const std::string& m) override {
    lines.push_back("load failed " + id + ": " + m);
  }
  void OnShowStart(const std::string& id) override { lines.push_back("start " + id); }
  void OnShowClick(const std::string& id) override { lines.push_back("click " + id); }
  void OnShowFailure(const std::string& id, PlacementShowError, const std::string& m) override {
    lines.push_back("show failed " + id + ": " + m);
  }
  void OnShowComplete(const std::string& id, PlacementShowCompletion c) override {
    // Skipped and completed arrive through the same callback, so code that grants a reward has to
    // look at the completion value.
    lines.push_back(std::string(c == PlacementShowCompletion::Completed ? "completed " : "skipped ") + id);
  }
};

using Lines = std::vector<std::string>;

class PlacementAdNetwork : public test::ServicesTest {
 protected:
  // Configures before initialising, since the configuration decides whether initialisation
  // succeeds. The pump then delivers the outcome, so rec already holds its first line when this
  // returns.
  void Init(const PlacementAdsConfig& config = {}) {
    PlacementAds::Configure(config);
    PlacementAds::Initialize("1234567", true, &rec);
    Run(1);
  }
  Recorder rec;
};

TEST_F(PlacementAdNetwork, InitialiseLoadAndShowToCompletion) {
  EXPECT_TRUE(PlacementAds::IsSupported());
  EXPECT_FALSE(PlacementAds::IsInitialized());
  Init();
  EXPECT_TRUE(PlacementAds::IsInitialized());
  EXPECT_EQ(PlacementAds::GameId(), "1234567");
  EXPECT_TRUE(PlacementAds::TestMode());
  PlacementAds::Load("Rewarded_Android", &rec);
  Run(1);
  EXPECT_TRUE(PlacementAds::IsLoaded("Rewarded_Android"));
  PlacementAds::Show("Rewarded_Android", &rec);
  // A short pump lets the show start, so there is an ad on screen for Click to act on.
  Run(0.1);
  EXPECT_TRUE(FullScreenAdScreen::Click());
  // Plays the rest of the video, which ends by itself because the default viewer watches to the
  // end.
  Run(10);
  EXPECT_EQ(rec.lines, (Lines{"init complete", "loaded Rewarded_Android", "start Rewarded_Android", "click Rewarded_Android",
                              "completed Rewarded_Android"}));
  EXPECT_FALSE(PlacementAds::IsLoaded("Rewarded_Android")) << "a show uses the placement up";
}

TEST_F(PlacementAdNetwork, EachFailureReachesItsListener) {
  // One row per failure, with the full list of lines expected from initialising, loading and
  // showing in turn.
  struct Case {
    const char* name;
    std::function<void(PlacementAdsConfig&)> configure;
    bool offline;
    Lines expected;
  };
  // Show is called even when the load has failed, so the rows for no fill, offline and failed
  // initialisation expect a second failure line from the show. The no-fill row sets a single
  // placement by its id, while the skipped and show-fails rows change the general placement
  // behaviour.
  const std::vector<Case> cases = {
      {"skipped",
       [](PlacementAdsConfig& c) { c.placement.viewer = ViewerAction::CloseEarly; },
       false,
       {"init complete", "loaded Interstitial_Android", "start Interstitial_Android", "skipped Interstitial_Android"}},
      {"no fill",
       [](PlacementAdsConfig& c) { c.placements["Interstitial_Android"].fillRate = 0; },
       false,
       {"init complete", "load failed Interstitial_Android: No fill for placement Interstitial_Android.",
        "show failed Interstitial_Android: Placement Interstitial_Android is not ready."}},
      {"show fails",
       [](PlacementAdsConfig& c) { c.placement.showFails = true; },
       false,
       {"init complete", "loaded Interstitial_Android", "show failed Interstitial_Android: The video could not be played."}},
      {"offline",
       [](PlacementAdsConfig&) {},
       true,
       {"init complete", "load failed Interstitial_Android: No network connection.",
        "show failed Interstitial_Android: Placement Interstitial_Android is not ready."}},
      {"init fails",
       [](PlacementAdsConfig& c) { c.initFails = true; },
       false,
       {"init failed: Initialization failed.", "load failed Interstitial_Android: The network is not initialised.",
        "show failed Interstitial_Android: The network is not initialised."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row initialised and loaded; the recorder belongs to the fixture and
    // has to be emptied separately.
    ResetServices();
    rec.lines.clear();
    PlacementAdsConfig config;
    c.configure(config);
    Init(config);
    // The network is cut after Init, so the offline row still initialises and fails at the load
    // instead.
    Device::SetReachable(!c.offline);
    PlacementAds::Load("Interstitial_Android", &rec);
    Run(1);
    PlacementAds::Show("Interstitial_Android", &rec);
    Run(20);
    EXPECT_EQ(rec.lines, c.expected);
  }
}

TEST_F(PlacementAdNetwork, UnsupportedDeviceAndGoneListeners) {
  PlacementAdsConfig config;
  config.supported = false;
  Init(config);
  // An unsupported device gets a failure event like any other, so a listener is not left waiting
  // for an answer.
  EXPECT_FALSE(PlacementAds::IsInitialized());
  EXPECT_EQ(rec.lines, (Lines{"init failed: This device is not supported."}));

  // Starts again with the default configuration, in which the device is supported.
  ResetServices();
  // Kept on the heap so that it can be destroyed while its initialisation event is still queued.
  auto gone = std::make_unique<Recorder>();
  PlacementAds::Initialize("1", false, gone.get());
  gone.reset();
  Run(1);  // the event for the destroyed listener is dropped, not delivered to freed memory
  // Losing the listener costs just the notification; initialisation itself still completes.
  EXPECT_TRUE(PlacementAds::IsInitialized());
}

}  // namespace
}  // namespace rubble
