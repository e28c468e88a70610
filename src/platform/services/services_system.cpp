#include "platform/services/services_system.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/services/ad_frequency_cap.h"
#include "platform/services/ad_consent.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/services/haptics.h"
#include "platform/input/device.h"
#include "platform/services/placement_ads.h"
#include "platform/services/service_queue.h"

namespace rubble {

ServicesSystem::ServicesSystem(const ServicesConfig& c) : config(c) { ApplyServicesConfig(config); }

namespace {

ServicesConfig Defaults(bool playerAtScreen) {
  ServicesConfig c;
  if (playerAtScreen) {
    for (FullScreenAdBehaviour* b : {&c.ads.interstitial, &c.ads.rewarded, &c.ads.appOpen, &c.placementAds.placement})
      b->viewer = ViewerAction::Manual;
    c.ads.consent.outcome = ConsentOutcome::Manual;
  }
  return c;
}

}  // namespace

ServicesSystem::ServicesSystem(const std::filesystem::path& dataDir, bool playerAtScreen)
    : config(LoadServicesConfig(dataDir / "services.json", Defaults(playerAtScreen))) {
  ApplyServicesConfig(config);
  AdConsent::KeepAnswersIn(dataDir / "ad_consent.json");
  AnalyticsSettings analytics;
  analytics.directory = dataDir / "analytics";
  analytics.maxFileBytes = config.analytics.maxFileBytes;
  analytics.keepRotated = config.analytics.keepRotated;
  AnalyticsSdk::Configure(std::move(analytics));
}

void ServicesSystem::BeginFrame() {
  // The queue keeps its own clock and is moved on by the real time that passed, so a queue that
  // outlives one engine (a restart, a test) does not wait for the next engine to catch up.
  const double now = Time::RealTime();
  const double elapsed = lastRealTime < 0 ? Time::UnscaledDelta() : now - lastRealTime;
  lastRealTime = now;
  ServiceQueue::Main().Advance(elapsed > 0 ? elapsed : 0.0);
  HoldGameForAd();
}

void ServicesSystem::EndFrame() { HoldGameForAd(); }

void ServicesSystem::HoldGameForAd() {
  // A full-screen ad is another screen in front of the game: the game is suspended while it is
  // up, as a phone suspends an app under an ad's own activity. Raised when an ad opens during a
  // frame, lowered when the queue or a button closes it; each takes effect at the next frame.
  if (Engine::HasCurrent()) Engine::Current().SetSuspended(FullScreenAdScreen::IsShowing());
}

void ResetServices() {
  ServiceQueue::Main().Clear();
  FullScreenAdScreen::Reset();
  AdFrequencyCap::Reset();
  AdSdk::Reset();
  AdConsent::Reset();
  PlacementAds::Reset();
  AnalyticsSdk::Reset();
  Haptics::Reset();
  Device::SetReachable(true);
}

}  // namespace rubble
