/*
 * Drives the script commands for the ad screen, the consent form and the network, and checks the
 * JSON they return. Each command acts on the same shared services the game uses, so its effect
 * also shows in ad events and in later queries. Bad arguments come back as an ok value of false.
 */
#include "platform/services/services_commands.h"

#include "platform/services/ad_consent.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/full_screen_ad.h"
#include "services/services_fixture.h"

namespace rubble {
namespace {

using ServicesCommands = test::ServicesTest;

TEST_F(ServicesCommands, ScriptsDriveTheFullScreenAd) {
  AdSdkConfig config;
  config.interstitial.viewer = ViewerAction::Manual;
  AdSdk::Configure(config);
  std::shared_ptr<InterstitialAd> ad;
  InterstitialAd::Load("unit-i", {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
  Run(1);
  ASSERT_TRUE(ad);
  bool closed = false;
  ad->onClosed.Add([&] { closed = true; });
  // An empty object asks for the state without changing it.
  EXPECT_EQ(AdScreenCommand(Json::object())["showing"], false);
  ad->Show();
  Run(2);
  const Json state = AdScreenCommand(Json::object());
  EXPECT_EQ(state["showing"], true);
  EXPECT_EQ(state["kind"], "interstitial");
  EXPECT_EQ(state["unit"], "unit-i");
  // 5 seconds of default duration minus the 2 that were run leaves 3, give or take one pump step.
  EXPECT_NEAR(state["remaining"].get<double>(), 3.0, 0.06);
  const Json after = AdScreenCommand({{"action", "close"}});
  EXPECT_EQ(after["done"], true);
  EXPECT_EQ(after["showing"], false);
  // The command has already freed the screen; the ad's own closed event still needs a pump.
  Run(0.1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(AdScreenCommand({{"action", "open the pod bay doors"}})["ok"], false);
}

TEST_F(ServicesCommands, ConsentNetworkAndAnalytics) {
  AdSdkConfig config;
  config.consent.outcome = ConsentOutcome::Manual;
  AdSdk::Configure(config);
  AdConsent::Gather(nullptr);
  // Lets the consent request get as far as its form, which then waits for an answer because the
  // outcome is manual.
  Run(1);
  EXPECT_EQ(ConsentFormCommand({{"agree", true}}), (Json{{"answered", true}, {"status", "obtained"}}));
  // Only a real boolean is accepted; text such as yes is refused and not converted.
  EXPECT_EQ(ConsentFormCommand({{"agree", "yes"}})["ok"], false);

  EXPECT_EQ(NetworkCommand({{"reachable", false}})["reachable"], false);
  // The query shows that the setting made by the previous command persists.
  EXPECT_EQ(NetworkCommand(Json::object())["reachable"], false);
  // A number is refused too, even 0, which could pass for false.
  EXPECT_EQ(NetworkCommand({{"reachable", 0}})["ok"], false);
}

}  // namespace
}  // namespace rubble
