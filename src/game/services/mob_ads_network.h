#pragma once
// The game's one entry point to advertising: gathers consent, starts both ad networks, moves the
// first scene on to "MainMenu", shows and hides the two banners, shows interstitial, rewarded and
// app-open ads (the second network is the fallback for full-screen ads) and opens the store page.
// One instance lives in the first scene and survives every later scene change.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/services/ad_types.h"
#include "platform/services/placement_ads.h"

namespace rubble {

class AppOpenAd;
class BannerView;
class ConsentController;
class InterstitialAd;
class RewardedAd;

/// Wanted visibility of a banner.
enum class BannerStatus { Show = 0, Hide = 1 };
/// Size of the standard banner.
enum class AdSizes { Banner = 0, SmartBanner = 1 };

struct MobAdsNetwork : ComponentOf<MobAdsNetwork>, PlacementInitListener, PlacementLoadListener, PlacementShowListener {
  static inline Handle<MobAdsNetwork> instance;
  /// Test device list; ad requests do not use it.
  static inline std::vector<std::string> TestDeviceIds{"SIMULATOR", ""};
  /// Scene the boot routines load.
  static constexpr const char* kMainMenuScene = "MainMenu";
  /// Real seconds of each boot wait (before the app-open ad, and again before the menu).
  static constexpr double kBootWait = 3.0;

  std::shared_ptr<InterstitialAd> interstitial1;
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<BannerView> customBannerView;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::shared_ptr<AppOpenAd> appOpenAd;
  Handle<ConsentController> _consentController;

  std::string PackageName;  ///< the app's package name, for the store page
  bool TestMode = false;
  std::string GameIdAndroid = "5112233";
  std::string GameIdIOS = "5112232";
  std::string _gameId;
  std::string RewardedPlacementId = "Rewarded_Android";
  std::string InterstitialPlacementId = "Interstitial_Android";
  AdSizes _bannerType = AdSizes::Banner;
  AdPosition _bannerPosition = AdPosition::Top;
  BannerStatus statusOfBanner = BannerStatus::Show;
  std::string AdUnit_Banner = "rubble-banner";
  AdPosition _customBannerPosition = AdPosition::Top;
  BannerStatus statusOfCustomBanner = BannerStatus::Show;
  std::string AdUnit_Custom_Banner = "rubble-custom-banner";
  std::string AdUnit_Interstitial1 = "rubble-interstitial";
  std::string AdUnit_Rewarded = "rubble-rewarded";
  bool AppOpenRequired = false;
  std::string AdUnitAppOpen = "rubble-app-open";

  bool initialized = false;  ///< the primary SDK finished initialising
  bool isAdRunning = false;  ///< a full-screen interstitial or rewarded ad is on screen
  bool isAdClosed = false;   ///< a full-screen ad was just shown: the next resume shows no app-open ad
  bool isAppOpenRunning = false;
  bool isRewardedAdLoaded = false;
  /// InitializeAds has run in this run of the app (it runs once, however consent turns out).
  bool adsInitializing = false;
  /// The scene the facade started in: the boot sequence moves the game on from there only.
  std::string bootScene;

  std::function<void()> successAction;
  std::function<void()> failAction;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- start-up ----
  void InitializeConsentBasedAds();
  void InitializeAdsConsent();
  void InitializeAds();
  void InitComplete();

  // ---- banners ----
  void ShowBanner();
  void HideBanner();
  void ShowCustomBanner();
  void HideCustomBanner();
  void RequestBanner();
  void RequestCustomBanner();
  void RemoveBanner();

  // ---- full-screen ads ----
  void RequestInterstitial1();
  void ShowInterstitial();
  void ShowPlacementInterstitial();
  void LoadPlacementInterstitial();
  void LoadPlacementRewarded();
  void CreateAndLoadRewardedAd();
  /// Shows a rewarded video; at most one of the callbacks runs (see the callback rules).
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
  /// Shows a loaded rewarded ad with a reward that does nothing, or starts loading one.
  void ShowRewardedAd();
  void ShowPlacementRewarded();
  void LoadAppOpenAd();
  void ShowAppOpenAd();

  // ---- handlers ----
  void HandleOnAdClosed1();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  void HandleRewardedAdFailedToLoad();
  void HandleOnAdFailedToLoad();

  /// Opens the app's page in the app store.
  void RateUs();

  // Second network listeners.
  void OnInitializationComplete() override;
  void OnInitializationFailed(PlacementInitError error, const std::string& message) override;
  void OnPlacementLoaded(const std::string& placementId) override;
  void OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError error, const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowFailure(const std::string& placementId, PlacementShowError error, const std::string& message) override;
  void OnShowComplete(const std::string& placementId, PlacementShowCompletion completion) override;

  /// A callback that runs owner's handler only while owner still exists: callbacks handed to
  /// the facade may fire after the caller's scene is gone.
  template <class T>
  static std::function<void()> Callback(T& owner, void (T::*handler)()) {
    Handle<T> h(&owner);
    return [h, handler] {
      if (T* t = h.Get()) (t->*handler)();
    };
  }

 private:
  Routine LoadSceneWithoutAds();
  Routine LoadMainMenu();
  void RunSuccess();
  void RunFail();
  bool duplicate = false;
};

}  // namespace rubble
