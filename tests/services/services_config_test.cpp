/*
 * Checks how the services settings are read from JSON, how faulty input is handled and how the
 * result reaches the running services. ParseServicesConfig turns text into a ServicesConfig on top
 * of a base, LoadServicesConfig does so from a file, and nothing takes effect until
 * ApplyServicesConfig is called. Faulty settings produce a warning and leave the base value in
 * place.
 */
#include "platform/services/services_config.h"

#include <fstream>

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "platform/services/placement_ads.h"
#include "services/services_fixture.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

using ServicesConfigFile = test::ServicesTest;

TEST_F(ServicesConfigFile, ReadsEverySection) {
  const ServicesConfig c = ParseServicesConfig(R"({
    "networkReachable": false, "seed": 9,
    "ads": {"initLatency": 1.5, "banner": {"fillRate": 0.5},
            "rewarded": {"fillRate": 0, "viewer": "close_early", "closeEarlyAfter": 2, "duration": 30},
            "interstitial": {"showFails": true, "viewer": "manual"},
            "consent": {"initialStatus": "obtained", "outcome": "error", "errorText": "boom"}},
    "placementAds": {"supported": false, "initFails": true,
                     "placements": {"Rewarded_Android": {"viewer": "close_early"}}},
    "analytics": {"maxFileBytes": 4096, "keepRotated": 1},
    "ratePrompt": {"eventsBeforePrompt": 5, "daysAfterFirstStart": 2}
  })");
  // No warning means that each key above is known and each value accepted.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_FALSE(c.networkReachable);
  EXPECT_EQ(c.seed, 9u);
  EXPECT_DOUBLE_EQ(c.ads.initLatency, 1.5);
  EXPECT_FLOAT_EQ(c.ads.banner.fillRate, 0.5f);
  EXPECT_EQ(c.ads.rewarded.fillRate, 0.0f);
  EXPECT_EQ(c.ads.rewarded.viewer, ViewerAction::CloseEarly);
  EXPECT_DOUBLE_EQ(c.ads.rewarded.duration, 30);
  EXPECT_TRUE(c.ads.interstitial.showFails);
  EXPECT_EQ(c.ads.interstitial.viewer, ViewerAction::Manual);
  EXPECT_EQ(c.ads.consent.initialStatus, ConsentStatus::Obtained);
  EXPECT_EQ(c.ads.consent.outcome, ConsentOutcome::Error);
  EXPECT_EQ(c.ads.consent.errorText, "boom");
  EXPECT_FALSE(c.placementAds.supported);
  EXPECT_TRUE(c.placementAds.initFails);
  EXPECT_EQ(c.placementAds.For("Rewarded_Android").viewer, ViewerAction::CloseEarly);
  // A placement without an entry of its own gets the shared placement behaviour, here the default
  // of watching to the end.
  EXPECT_EQ(c.placementAds.For("Other").viewer, ViewerAction::WatchToEnd);
  EXPECT_EQ(c.analytics.maxFileBytes, 4096u);
  EXPECT_EQ(c.analytics.keepRotated, 1);
  EXPECT_EQ(c.ratePrompt.eventsBeforePrompt, 5);
  EXPECT_EQ(c.ratePrompt.daysAfterFirstStart, 2);

  // Parsing alone changed no service; this call passes the values on to the device, the placement
  // ads and the ad SDK.
  ApplyServicesConfig(c);
  EXPECT_FALSE(Device::IsReachable());
  EXPECT_FALSE(PlacementAds::IsSupported());
  EXPECT_DOUBLE_EQ(AdSdk::Config().initLatency, 1.5);
}

TEST_F(ServicesConfigFile, BadValuesWarnAndKeepTheDefaults) {
  struct Case {
    const char* json;
    // A part of the expected message, not necessarily the whole of it.
    const char* warning;
  };
  // The rows go from a single bad value (range, sign, word, type) through an unknown key and a
  // section of the wrong type to text that is no JSON object at all. The first row pins the full
  // message: source name, path of the section, key, allowed range and rejected value.
  const Case cases[] = {
      {R"({"ads": {"rewarded": {"fillRate": 2}}})", "test.json: ads.rewarded: \"fillRate\" must be a number from 0 to 1, not 2; keeping the default"},
      {R"({"ads": {"interstitial": {"loadLatency": -1}}})", "ads.interstitial: \"loadLatency\""},
      {R"({"ads": {"rewarded": {"viewer": "sometimes"}}})", "must be one of \"manual\", \"watch_to_end\", \"close_early\", not \"sometimes\""},
      {R"({"networkReachable": "yes"})", "\"networkReachable\" must be true or false, not \"yes\""},
      {R"({"adz": {}})", "\"adz\" is not a known setting"},
      {R"({"ads": []})", "ads must be an object, not array"},
      {R"({"ads": {)", "not valid JSON"},
      {R"([1, 2])", "must hold a JSON object, not array"},
  };
  const ServicesConfig defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new capture per row, so the count of exactly one warning does not include earlier rows.
    log = LogCapture();
    // The last argument is the name that messages begin with, as the first row expects.
    const ServicesConfig parsed = ParseServicesConfig(c.json, defaults, "test.json");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.ContainsText(c.warning));
    EXPECT_EQ(parsed.ads.rewarded.fillRate, defaults.ads.rewarded.fillRate);
    EXPECT_EQ(parsed.ads.interstitial.loadLatency, defaults.ads.interstitial.loadLatency);
    EXPECT_EQ(parsed.networkReachable, defaults.networkReachable);
  }
}

TEST_F(ServicesConfigFile, FileInTheDataFolder) {
  test::TempDir dir;
  ServicesConfig base;
  // Set to a value of its own, so that the base can be told from the 6 written to the file.
  base.seed = 5;
  EXPECT_EQ(LoadServicesConfig(dir.Path() / "services.json", base).seed, 5u) << "no file: the base";
  // The temporary stream is closed at the end of this statement, so the next load sees the
  // complete file.
  std::ofstream(dir.Path() / "services.json") << R"({"seed": 6})";
  EXPECT_EQ(LoadServicesConfig(dir.Path() / "services.json", base).seed, 6u);
}

}  // namespace
}  // namespace rubble
