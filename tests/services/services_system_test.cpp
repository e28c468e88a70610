/*
 * Checks how ServicesSystem ties the services to the engine: it pumps the queue once per frame in
 * real time, and takes its configuration and the event log path from a data folder. The
 * configuration is built in layers, with defaults first, then manual behaviour when a player is
 * present, then whatever the file states.
 */
#include "platform/services/services_system.h"

#include <fstream>

#include "platform/core/engine.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/full_screen_ad.h"
#include "platform/input/device.h"
#include "services/services_fixture.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

using ServicesFrameLoop = test::ServicesTest;

TEST_F(ServicesFrameLoop, PumpsTheQueueEachFrameInRealTime) {
  Engine engine;
  engine.AddSystem(std::make_unique<ServicesSystem>(ServicesConfig{}));
  // One frame runs before the load is requested, so the system is already started when frames are
  // counted.
  engine.Tick();
  Time::SetScale(0);  // a paused game still gets its ad events
  std::shared_ptr<RewardedAd> loaded;
  long long frameOfResult = -1;
  RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
    loaded = ad;
    frameOfResult = Time::FrameCount();
  });
  const long long start = Time::FrameCount();
  // Four frames of 0.1 seconds reach 0.4, short of the 0.5 second load latency; the fifth frame,
  // in the next run, reaches it.
  engine.RunSeconds(0.4, 0.1);
  EXPECT_FALSE(loaded);
  engine.RunSeconds(0.2, 0.1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(frameOfResult, start + 5) << "due after 0.5 s of real time, delivered at that frame's start";
}

TEST_F(ServicesFrameLoop, DataFolderGivesConfigurationAndEventLog) {
  test::TempDir dir;
  // Written before the system is created, because the constructor is what reads and applies the
  // file.
  std::ofstream(dir.Path() / "services.json") << R"({"networkReachable": false})";
  ServicesSystem system(dir.Path());
  EXPECT_FALSE(system.Config().networkReachable);
  EXPECT_FALSE(Device::IsReachable());
  EXPECT_EQ(AnalyticsSdk::LogPath(), dir.Path() / "analytics" / "events.jsonl");
}

TEST_F(ServicesFrameLoop, APlayerAtTheScreenClosesAdsAndAnswersConsentUnlessTheFileSaysOtherwise) {
  test::TempDir dir;
  {
    const ServicesSystem simulated(dir.Path());
    EXPECT_EQ(simulated.Config().ads.rewarded.viewer, ViewerAction::WatchToEnd);
    EXPECT_EQ(simulated.Config().ads.consent.outcome, ConsentOutcome::Obtained);
  }
  {
    // The second argument says that a player is present, so ads and the consent form wait for
    // input instead of finishing by themselves.
    const ServicesSystem player(dir.Path(), true);
    for (const FullScreenAdBehaviour* b : {&player.Config().ads.interstitial, &player.Config().ads.rewarded,
                                           &player.Config().ads.appOpen, &player.Config().placementAds.placement})
      EXPECT_EQ(b->viewer, ViewerAction::Manual);
    EXPECT_EQ(player.Config().ads.consent.outcome, ConsentOutcome::Manual);
  }
  // The file names one ad kind, so rewarded ads go back to playing by themselves while
  // interstitials keep the manual behaviour.
  std::ofstream(dir.Path() / "services.json") << R"({"ads": {"rewarded": {"viewer": "watch_to_end"}}})";
  const ServicesSystem configured(dir.Path(), true);
  EXPECT_EQ(configured.Config().ads.rewarded.viewer, ViewerAction::WatchToEnd);
  EXPECT_EQ(configured.Config().ads.interstitial.viewer, ViewerAction::Manual);
}

}  // namespace
}  // namespace rubble
