#pragma once
// Full-screen ads of the primary SDK stand-in: interstitial, rewarded and app-open. Each is
// loaded once (with an ad or an error), shown at most once, and raises its events on the main
// thread. Handlers attached after the load are still called.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"
#include "platform/services/full_screen_ad_screen.h"

namespace rubble {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  Event<> onOpened;                      ///< full-screen content opened
  Event<> onClosed;                      ///< full-screen content closed
  Event<const AdError&> onFailedToShow;  ///< failed to open full-screen content
  Event<const AdValue&> onPaid;
  Event<> onImpression;
  Event<> onClicked;

  /// Loaded, not yet shown, not destroyed, and not held back by the frequency cap of its format.
  bool CanShow() const;
  /// On screen now.
  bool IsShowing() const { return screen != 0 && FullScreenAdScreen::Showing() == screen; }
  /// No event is raised after this.
  void Destroy();
  bool IsDestroyed() const { return destroyed; }
  const std::string& UnitId() const { return unitId; }
  /// A text describing the response that filled this ad.
  std::string ResponseInfo() const;

 protected:
  FullScreenAd(FullScreenAdKind adKind, std::string unit);
  /// Puts the ad on screen; onEnd runs when it is watched to the end.
  void ShowWith(std::function<void()> onEnd);

  // Delivers the result of a load after the configured latency, on the main thread.
  template <class T>
  static void LoadAs(FullScreenAdKind adKind, std::string unit,
                     std::function<void(std::shared_ptr<T>, std::optional<AdError>)> done);

 private:
  const FullScreenAdBehaviour& Behaviour() const;
  void Fail(AdError error);

  FullScreenAdKind kind;
  std::string unitId;
  bool shown = false;
  std::uint64_t screen = 0;  // showing number on the full-screen ad screen
  bool destroyed = false;
};

class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
  /// Exactly one of ad and error is set when done runs.
  static void Load(std::string unit, const AdRequest& request, LoadCallback done);
  void Show();

  explicit InterstitialAd(std::string unit) : FullScreenAd(FullScreenAdKind::Interstitial, std::move(unit)) {}
};

class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
  static void Load(std::string unit, const AdRequest& request, LoadCallback done);
  /// onReward runs only when the ad is watched to the end.
  void Show(std::function<void(const AdReward&)> onReward);
  AdReward Reward() const { return {}; }

  explicit RewardedAd(std::string unit) : FullScreenAd(FullScreenAdKind::Rewarded, std::move(unit)) {}
};

class AppOpenAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
  static void Load(std::string unit, ScreenOrientation orientation, const AdRequest& request, LoadCallback done);
  void Show();

  explicit AppOpenAd(std::string unit) : FullScreenAd(FullScreenAdKind::AppOpen, std::move(unit)) {}
};

}  // namespace rubble
