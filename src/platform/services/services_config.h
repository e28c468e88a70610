#pragma once
// How the SDK stand-ins behave: fill, latency, failures, consent outcome, the simulated viewer of
// full-screen ads, and network reachability. Set in code or read from a JSON file
// ("services.json" in the data folder); every path a game must handle can be produced here.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace rubble {

/// What the simulated viewer does with a full-screen ad.
enum class ViewerAction {
  Manual,      ///< nothing: the game (close button) or a test calls FullScreenAdScreen::Close()
  WatchToEnd,  ///< watches the whole countdown, then closes (a rewarded ad pays)
  CloseEarly,  ///< closes after closeEarlyAfter seconds, before the end (no reward)
};

struct FullScreenAdBehaviour {
  float fillRate = 1.0f;       ///< chance, 0..1, that a load finds an ad
  double loadLatency = 0.5;    ///< real seconds from a load request to its result
  bool showFails = false;      ///< a show reports a failure instead of opening
  double duration = 5.0;       ///< seconds of countdown on screen; a rewarded ad pays at its end
  ViewerAction viewer = ViewerAction::WatchToEnd;
  double closeEarlyAfter = 1.0;  ///< seconds after opening, for CloseEarly
  /// Seconds after opening until the close button shows (and the back key closes the ad).
  double closeButtonAfter = 0.0;
};

/// Least real seconds between the close of one full-screen ad of a format and the next ad of it
/// (0: no cap). Interstitials of both networks share one cap, which an app-open ad also starts.
struct FrequencyCapConfig {
  double interstitialSeconds = 90;
  double rewardedSeconds = 0;
  double appOpenSeconds = 0;
};

struct BannerBehaviour {
  float fillRate = 1.0f;
  double loadLatency = 0.5;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

/// How consent gathering ends.
enum class ConsentOutcome {
  Obtained,     ///< the form is shown and the user agrees
  Declined,     ///< the form is shown and the user refuses: the status stays Required
  NotRequired,  ///< no form; the status becomes NotRequired
  Error,        ///< the update fails with errorText; the status is unchanged
  Manual,       ///< the form waits for AdConsent::AnswerForm
};

struct ConsentBehaviour {
  ConsentStatus initialStatus = ConsentStatus::Unknown;
  ConsentOutcome outcome = ConsentOutcome::Obtained;
  std::string errorText = "Consent information could not be updated.";
  double latency = 0.2;  ///< real seconds for the update, and again for the form
};

struct AdSdkConfig {
  double initLatency = 0.3;
  BannerBehaviour banner;
  FullScreenAdBehaviour interstitial;
  FullScreenAdBehaviour rewarded{1.0f, 0.5, false, 15.0};
  FullScreenAdBehaviour appOpen{1.0f, 0.5, false, 3.0};
  ConsentBehaviour consent;
};

struct PlacementAdsConfig {
  bool supported = true;
  bool initFails = false;
  std::string initError = "Initialization failed.";
  double initLatency = 0.3;
  /// Behaviour of placements not listed below.
  FullScreenAdBehaviour placement;
  std::map<std::string, FullScreenAdBehaviour> placements;  ///< by placement id
  /// Placements that are rewarded videos; every other one is an interstitial (for capping).
  std::set<std::string> rewardedPlacements{"Rewarded_Android"};

  const FullScreenAdBehaviour& For(const std::string& placementId) const {
    const auto it = placements.find(placementId);
    return it == placements.end() ? placement : it->second;
  }
};

struct AnalyticsConfig {
  std::size_t maxFileBytes = 1 << 20;  ///< the event log is rotated past this size
  int keepRotated = 3;                 ///< rotated files kept ("events.1.jsonl" newest)
};

struct RatePromptConfig {
  bool enabled = true;
  int eventsBeforePrompt = 3;    ///< custom events counted before the first prompt
  int daysAfterFirstStart = 0;   ///< whole days since the first start
  int daysBeforeReminding = 1;   ///< after "later"
};

struct ServicesConfig {
  bool networkReachable = true;
  std::uint32_t seed = 1;  ///< for fill rates between 0 and 1
  AdSdkConfig ads;
  PlacementAdsConfig placementAds;
  FrequencyCapConfig frequencyCap;
  AnalyticsConfig analytics;
  RatePromptConfig ratePrompt;
};

/// Reads a configuration file over base: fields the file leaves out keep base's values; a
/// missing file gives base; a malformed file or field logs a warning and keeps base's value.
ServicesConfig LoadServicesConfig(const std::filesystem::path& file, const ServicesConfig& base = {});
/// The same from JSON text (origin names the source in warnings).
ServicesConfig ParseServicesConfig(const std::string& json, const ServicesConfig& base = {},
                                   const std::string& origin = "services config");

/// Hands the configuration to every stand-in (network, both ad SDKs and their frequency caps).
void ApplyServicesConfig(const ServicesConfig& config);

}  // namespace rubble
