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
  engine.Tick();
  Time::SetScale(0);  // a paused game still gets its ad events
  std::shared_ptr<RewardedAd> loaded;
  long long frameOfResult = -1;
  RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
    loaded = ad;
    frameOfResult = Time::FrameCount();
  });
  const long long start = Time::FrameCount();
  engine.RunSeconds(0.4, 0.1);
  EXPECT_FALSE(loaded);
  engine.RunSeconds(0.2, 0.1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(frameOfResult, start + 5) << "due after 0.5 s of real time, delivered at that frame's start";
}

TEST_F(ServicesFrameLoop, DataFolderGivesConfigurationAndEventLog) {
  test::TempDir dir;
  std::ofstream(dir.Path() / "services.json") << R"({"networkReachable": false})";
  ServicesSystem system(dir.Path());
  EXPECT_FALSE(system.Config().networkReachable);
  EXPECT_FALSE(Device::IsReachable());
  EXPECT_EQ(AnalyticsSdk::LogPath(), dir.Path() / "analytics" / "events.jsonl");
}

}  // namespace
}  // namespace rubble
