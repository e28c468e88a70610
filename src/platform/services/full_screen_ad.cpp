/*
 * Carries the three ad kinds from load to show on top of the shared full-screen screen and the
 * service queue. LoadAs settles the outcome of a request at once and delivers it later; ShowWith
 * runs the checks, opens the screen and ties its callbacks to the ad's events. Queued steps hold a
 * shared pointer to their ad, so it outlives them, and they test destroyed when they run, which
 * keeps a destroyed ad silent.
 */
#include "platform/services/full_screen_ad.h"

#include "platform/services/ad_sdk.h"
#include "platform/input/device.h"
#include "platform/services/service_queue.h"

namespace rubble {
namespace {

const FullScreenAdBehaviour& BehaviourOf(FullScreenAdKind kind) {
  const AdSdkConfig& c = AdSdk::Config();
  switch (kind) {
    case FullScreenAdKind::Rewarded: return c.rewarded;
    case FullScreenAdKind::AppOpen: return c.appOpen;
    default: return c.interstitial;
  }
}

AdFormat FormatOf(FullScreenAdKind kind) {
  switch (kind) {
    case FullScreenAdKind::Rewarded: return AdFormat::Rewarded;
    case FullScreenAdKind::AppOpen: return AdFormat::AppOpen;
    default: return AdFormat::Interstitial;
  }
}

// Revenue reported with each impression, by kind.
AdValue PaidValue(FullScreenAdKind kind) {
  // In millionths of a dollar: 12000 is 0.012 for rewarded, 3000 is 0.003 for app-open, and 6000
  // is 0.006 for interstitial.
  return {kind == FullScreenAdKind::Rewarded ? 12000 : kind == FullScreenAdKind::AppOpen ? 3000 : 6000, "USD"};
}

}  // namespace

FullScreenAd::FullScreenAd(FullScreenAdKind k, std::string unit) : kind(k), unitId(std::move(unit)) {}

const FullScreenAdBehaviour& FullScreenAd::Behaviour() const { return BehaviourOf(kind); }

// Does not look at whether another ad is on screen, so a show may still fail with
// kAdErrorAnotherShowing after this returned true.
bool FullScreenAd::CanShow() const { return !shown && !destroyed && AdFrequencyCap::Allows(FormatOf(kind)); }

std::string FullScreenAd::ResponseInfo() const { return "{ adUnit: \"" + unitId + "\", adapter: \"stand-in\" }"; }

void FullScreenAd::Destroy() {
  // Set before closing, so that the queued closed step finds it and raises no onClosed. The close
  // still counts for the frequency cap.
  destroyed = true;
  if (IsShowing()) FullScreenAdScreen::Close();
}

// Reports through the queue, so the handler runs after the show call has returned. The ad must be
// owned by a shared_ptr, as those made by LoadAs are.
void FullScreenAd::Fail(AdError error) {
  auto self = shared_from_this();
  ServiceQueue::Main().Post([self, error] {
    if (!self->destroyed) self->onFailedToShow.Invoke(error);
  });
}

void FullScreenAd::ShowWith(std::function<void()> onEnd) {
  if (destroyed) return;
  if (shown) return Fail({kAdErrorAlreadyUsed, "The ad has already been shown."});
  // Held back by the frequency cap: the ad stays loaded for a show after the interval.
  if (!AdFrequencyCap::Allows(FormatOf(kind))) return Fail({kAdErrorNotReady, "The ad is not ready yet."});
  if (Behaviour().showFails) {
    // A configured failure uses the ad up: the next show reports kAdErrorAlreadyUsed.
    shown = true;
    return Fail({kAdErrorShow, "The ad could not be shown."});
  }
  auto self = shared_from_this();
  FullScreenAdScreen::Callbacks cb;
  cb.opened = [self] {
    if (self->destroyed) return;
    self->onOpened.Invoke();
    self->onImpression.Invoke();
    self->onPaid.Invoke(PaidValue(self->kind));
  };
  cb.clicked = [self] {
    if (!self->destroyed) self->onClicked.Invoke();
  };
  // Runs when the countdown ends, while the ad is still up, so a reward comes before onClosed and
  // an early close brings none.
  cb.countdownEnded = [self, onEnd = std::move(onEnd)] {
    if (!self->destroyed && onEnd) onEnd();
  };
  cb.closed = [self](bool) {
    if (!self->destroyed) self->onClosed.Invoke();
  };
  screen = FullScreenAdScreen::Open(kind, FormatOf(kind), unitId, Behaviour(), std::move(cb));
  // shown is still false here, so the ad can be tried again once the other one has closed.
  if (screen == 0) return Fail({kAdErrorAnotherShowing, "Another full-screen ad is already showing."});
  shown = true;
}

template <class T>
void FullScreenAd::LoadAs(FullScreenAdKind adKind, std::string unit,
                          std::function<void(std::shared_ptr<T>, std::optional<AdError>)> done) {
  const FullScreenAdBehaviour& b = BehaviourOf(adKind);
  // The request goes out now: reachability and fill are decided at this moment.
  std::optional<AdError> error;
  // Without a connection the fill draw is not made at all, so the network error takes precedence
  // over no fill.
  if (!Device::IsReachable())
    error = AdError{kAdErrorNetwork, "Network error: no network connection."};
  else if (!AdSdk::DrawFill(b.fillRate))
    error = AdError{kAdErrorNoFill, "No fill."};
  ServiceQueue::Main().PostAfter(b.loadLatency, [unit = std::move(unit), error, done = std::move(done)] {
    if (!done) return;
    if (error) return done(nullptr, error);
    done(std::make_shared<T>(unit), std::nullopt);
  });
}

void InterstitialAd::Load(std::string unit, const AdRequest&, LoadCallback done) {
  LoadAs<InterstitialAd>(FullScreenAdKind::Interstitial, std::move(unit), std::move(done));
}
void InterstitialAd::Show() { ShowWith(nullptr); }

void RewardedAd::Load(std::string unit, const AdRequest&, LoadCallback done) {
  LoadAs<RewardedAd>(FullScreenAdKind::Rewarded, std::move(unit), std::move(done));
}
void RewardedAd::Show(std::function<void(const AdReward&)> onReward) {
  // Copied into the end step, which passes it on only if the countdown completes.
  const AdReward reward = Reward();
  ShowWith([onReward = std::move(onReward), reward] {
    if (onReward) onReward(reward);
  });
}

void AppOpenAd::Load(std::string unit, ScreenOrientation, const AdRequest&, LoadCallback done) {
  LoadAs<AppOpenAd>(FullScreenAdKind::AppOpen, std::move(unit), std::move(done));
}
void AppOpenAd::Show() { ShowWith(nullptr); }

}  // namespace rubble
