/*
 * Simulates an ad network whose results arrive later through the main ServiceQueue. Initialize,
 * Load and Show share one static NetworkState: initialisation must have succeeded before a load
 * can, and a load must have finished before its placement can be shown. Load outcomes come from
 * configuration, reachability and a fill draw; a show also has to pass AdFrequencyCap before
 * FullScreenAdScreen takes over. Listeners are paired with a weak token that is checked just
 * before a call, so one may be destroyed while its events are pending.
 */
#include "platform/services/placement_ads.h"

#include <memory>
#include <set>

#include "platform/services/ad_sdk.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/input/device.h"
#include "platform/services/service_queue.h"

namespace rubble {
namespace {

struct NetworkState {
  PlacementAdsConfig config;
  bool initialized = false;
  bool initializing = false;
  std::string gameId;
  bool testMode = false;
  // Ids ready to show. Being a set, it holds one show per id: loading the same placement twice
  // still allows only one Show.
  std::set<std::string> loaded;
};

NetworkState& S() {
  static NetworkState s;
  return s;
}

// Calls f(listener) on the main thread, unless the listener is gone by then.
template <class L, class F>
void Deliver(L* listener, double delay, F f) {
  // Without a listener nothing is posted, which is why state changes are posted as tasks of their
  // own and happen either way.
  if (!listener) return;
  std::weak_ptr<const void> life = listener->Watch();
  ServiceQueue::Main().PostAfter(delay, [listener, life, f = std::move(f)] {
    if (!life.expired()) f(*listener);
  });
}

}  // namespace

void PlacementAds::Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener) {
  NetworkState& s = S();
  if (!s.config.supported) {
    Deliver(listener, 0, [](PlacementInitListener& l) {
      l.OnInitializationFailed(PlacementInitError::InternalError, "This device is not supported.");
    });
    return;
  }
  if (gameId.empty()) {
    Deliver(listener, 0, [](PlacementInitListener& l) {
      l.OnInitializationFailed(PlacementInitError::InvalidArgument, "The game id is empty.");
    });
    return;
  }
  s.gameId = gameId;
  s.testMode = testMode;
  s.initializing = true;
  // Outcome and text are copied now, so a Configure call made before the latency has passed does
  // not change this attempt.
  const bool fails = s.config.initFails;
  const std::string message = s.config.initError;
  ServiceQueue::Main().PostAfter(s.config.initLatency, [fails] {
    S().initializing = false;
    S().initialized = !fails;
  });
  // Posted second with the same delay: the state above is set before the listener hears of it.
  Deliver(listener, s.config.initLatency, [fails, message](PlacementInitListener& l) {
    if (fails)
      l.OnInitializationFailed(PlacementInitError::InternalError, message);
    else
      l.OnInitializationComplete();
  });
}

bool PlacementAds::IsInitialized() { return S().initialized; }
bool PlacementAds::IsSupported() { return S().config.supported; }
bool PlacementAds::IsLoaded(const std::string& placementId) { return S().loaded.count(placementId) > 0; }
const std::string& PlacementAds::GameId() { return S().gameId; }
bool PlacementAds::TestMode() { return S().testMode; }
void PlacementAds::Configure(const PlacementAdsConfig& config) { S().config = config; }
const PlacementAdsConfig& PlacementAds::Config() { return S().config; }
void PlacementAds::Reset() { S() = NetworkState{}; }

void PlacementAds::Load(const std::string& placementId, PlacementLoadListener* listener) {
  NetworkState& s = S();
  const FullScreenAdBehaviour& b = s.config.For(placementId);
  // Unknown doubles as the success marker: it stays when none of the checks below fails.
  PlacementLoadError error = PlacementLoadError::Unknown;
  std::string message;
  // The order decides which error is reported and leaves the fill draw for last, so a load that
  // fails an earlier check takes no draw.
  if (!s.initialized) {
    error = PlacementLoadError::Initialization;
    message = "The network is not initialised.";
  } else if (placementId.empty()) {
    error = PlacementLoadError::InvalidArgument;
    message = "The placement id is empty.";
  } else if (!Device::IsReachable()) {
    error = PlacementLoadError::InternalError;
    message = "No network connection.";
  } else if (!AdSdk::DrawFill(b.fillRate)) {
    error = PlacementLoadError::NoFill;
    message = "No fill for placement " + placementId + ".";
  }
  // Only a missing initialisation is reported at the next pump; an empty id, no network and no
  // fill wait the load latency just like a success, 0.5 seconds by default.
  const double delay = error == PlacementLoadError::Initialization ? 0 : b.loadLatency;
  if (error == PlacementLoadError::Unknown) {
    // Posted ahead of the listener's event with the same delay, so IsLoaded is already true inside
    // OnPlacementLoaded.
    ServiceQueue::Main().PostAfter(delay, [placementId] { S().loaded.insert(placementId); });
    Deliver(listener, delay, [placementId](PlacementLoadListener& l) { l.OnPlacementLoaded(placementId); });
  } else {
    Deliver(listener, delay, [placementId, error, message](PlacementLoadListener& l) {
      l.OnPlacementFailedToLoad(placementId, error, message);
    });
  }
}

void PlacementAds::Show(const std::string& placementId, PlacementShowListener* listener) {
  NetworkState& s = S();
  auto fail = [&](PlacementShowError error, std::string message) {
    Deliver(listener, 0, [placementId, error, message = std::move(message)](PlacementShowListener& l) {
      l.OnShowFailure(placementId, error, message);
    });
  };
  if (!s.initialized) return fail(PlacementShowError::NotInitialized, "The network is not initialised.");
  if (!IsLoaded(placementId)) return fail(PlacementShowError::NotReady, "Placement " + placementId + " is not ready.");
  // A placement held back by the frequency cap is as not ready as one not loaded; it stays loaded.
  const AdFormat format = s.config.rewardedPlacements.count(placementId) ? AdFormat::Rewarded : AdFormat::Interstitial;
  if (!AdFrequencyCap::Allows(format)) return fail(PlacementShowError::NotReady, "Placement " + placementId + " is not ready.");
  const FullScreenAdBehaviour& b = s.config.For(placementId);
  // Taken out before the failure check, so a show that fails to play uses the placement up as
  // well, and the next Show gets NotReady until it is loaded again.
  s.loaded.erase(placementId);
  if (b.showFails) return fail(PlacementShowError::VideoPlayerError, "The video could not be played.");

  std::weak_ptr<const void> life = listener ? listener->Watch() : std::weak_ptr<const void>();
  auto call = [listener, life](auto f) {
    return [listener, life, f] {
      if (listener && !life.expired()) f(*listener);
    };
  };
  // countdownEnded stays unset: a finished countdown is reported only at closing, through the
  // watchedToEnd flag.
  FullScreenAdScreen::Callbacks cb;
  cb.opened = call([placementId](PlacementShowListener& l) { l.OnShowStart(placementId); });
  cb.clicked = call([placementId](PlacementShowListener& l) { l.OnShowClick(placementId); });
  cb.closed = [listener, life, placementId](bool watchedToEnd) {
    if (listener && !life.expired())
      listener->OnShowComplete(placementId, watchedToEnd ? PlacementShowCompletion::Completed : PlacementShowCompletion::Skipped);
  };
  if (FullScreenAdScreen::Open(FullScreenAdKind::Placement, format, placementId, b, std::move(cb)) == 0) {
    s.loaded.insert(placementId);  // not used up
    fail(PlacementShowError::AlreadyShowing, "Another full-screen ad is already showing.");
  }
}

}  // namespace rubble
