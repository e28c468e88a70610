/*
 * Runs the game's advertising from one component that outlives scene changes. Start-up gathers
 * consent, starts the primary SDK and the placement network once, and lets a routine move the boot
 * scene on to the menu. Primary ads are loaded ahead of use into shared pointers and requested
 * again after they close; the placement network steps in for interstitial and rewarded ads. SDK
 * callbacks that touch the component carry a Handle and resolve it on arrival, so a late one does
 * nothing once the component is gone. Both networks write isAdRunning and isAdClosed, which
 * OnApplicationPause reads to decide whether a resume may show an app-open ad.
 */
#include "game/services/mob_ads_network.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/services/ad_consent.h"
#include "platform/services/ad_sdk.h"
#include "platform/services/banner_view.h"
#include "platform/services/full_screen_ad.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

constexpr const char* kNetwork = "Placement ads";

// Only SmartBanner is singled out, so any other value gives the plain banner size.
AdSize StandardSize(AdSizes t) { return t == AdSizes::SmartBanner ? AdSize::SmartBanner : AdSize::Banner; }

// A load callback's error is optional even when the ad is null, so an empty one must not be
// dereferenced.
std::string ErrorText(const std::optional<AdError>& e) { return e ? e->message : std::string("unknown error"); }

}  // namespace

void MobAdsNetwork::OnCreate() {
  Engine& engine = Engine::Current();
  engine.KeepAcrossScenes(Object());
  if (instance.Get() && instance.Get() != this) {
    // The first scene was loaded again: the live facade carries on, this copy goes.
    duplicate = true;
    // The whole object goes, not just this component. The flag set above makes OnStart and
    // OnApplicationPause return early if they still reach this copy.
    engine.Destroy(&Object());
    return;
  }
  instance = this;
}

void MobAdsNetwork::OnStart() {
  if (duplicate) return;
  // Recorded before consent is handled, because the boot routines started from there compare the
  // active scene with this name.
  bootScene = Engine::Current().Scenes().ActiveName();
  InitializeConsentBasedAds();
}

void MobAdsNetwork::OnDestroy() {
  // A duplicate is destroyed while the live facade carries on, so the static handle is cleared
  // only by the component it points to.
  if (instance.Get() == this) instance.Reset();
  // Nothing the SDKs deliver later may reach callers through a facade that is gone.
  successAction = nullptr;
  failAction = nullptr;
  if (bannerView) bannerView->Destroy();
  if (customBannerView) customBannerView->Destroy();
  if (interstitial1) interstitial1->Destroy();
  if (rewardedAd) rewardedAd->Destroy();
  if (appOpenAd) appOpenAd->Destroy();
}

// ---- start-up ------------------------------------------------------------------------------

void MobAdsNetwork::InitializeConsentBasedAds() {
  // A controller that is already assigned is kept; otherwise it is looked up on the same object.
  if (!_consentController) _consentController = Object().GetComponent<ConsentController>();
  // When requests are already allowed, the SDKs start without waiting for the gathering. Gathering
  // follows in either case, as it may change the answer.
  if (AdConsent::CanRequestAds()) InitializeAds();
  InitializeAdsConsent();
}

void MobAdsNetwork::InitializeAdsConsent() {
  const Handle<MobAdsNetwork> self(this);
  AdConsent::Gather([self](std::optional<std::string> error) {
    MobAdsNetwork* m = self.Get();
    if (!m) return;
    if (error) {
      Log::Error("Failed to gather consent with error: " + *error);
      if (SettingsStore::HasCurrent()) SettingsStore::Current().SetInt("Consent", 0);
    } else {
      Log::Info("Consent has been updated.");
    }
    // An error alone does not rule ads out: what counts is whether requests are allowed at this
    // moment. A failed gathering can therefore still start the SDKs, and a successful one can
    // still end in the boot without ads.
    if (AdConsent::CanRequestAds()) {
      m->InitializeAds();
    } else {
      m->StartRoutine(m->LoadSceneWithoutAds());
    }
  });
}

// The boot sequence moves on from the scene it started in; a player (or a script) who has already
// gone elsewhere is neither shown the app-open ad nor pulled back to the menu.
// (The scene it started in, not the one active when consent came: a player may have left before.)
Routine MobAdsNetwork::LoadSceneWithoutAds() {
  // One wait of 3 seconds is enough here, as there is no app-open ad to fit in; LoadMainMenu waits
  // twice.
  co_await WaitRealSeconds(kBootWait);
  if (Engine::Current().Scenes().ActiveName() == bootScene) Engine::Current().Scenes().Load(kMainMenuScene);
}

void MobAdsNetwork::InitializeAds() {
  // Consent known at start and consent gathered afterwards both lead here; the networks and the
  // boot routine start once per run.
  if (adsInitializing) return;
  // Set before anything is started, so a second call returns above even while the SDKs are still
  // initialising. The separate flag initialized turns true only in InitComplete.
  adsInitializing = true;
  const Handle<MobAdsNetwork> self(this);
  AdSdk::SetRaiseAdEventsOnMainThread(true);
  AdSdk::Initialize([self](const AdInitStatus&) {
    if (MobAdsNetwork* m = self.Get()) m->InitComplete();
  });
  // Overwrites whatever _gameId held, so the id to configure is GameIdAndroid.
  _gameId = GameIdAndroid;
  // This component is also the init listener: OnInitializationComplete then loads both placements.
  if (!PlacementAds::IsInitialized() && PlacementAds::IsSupported()) PlacementAds::Initialize(_gameId, TestMode, this);
  StartRoutine(LoadMainMenu());
}

// Shows the app-open ad after 3 real seconds and loads the menu after 6. The scene is checked
// again after each wait, since it may have changed while the routine was suspended.
Routine MobAdsNetwork::LoadMainMenu() {
  if (Engine::Current().Scenes().ActiveName() != bootScene) co_return;
  co_await WaitRealSeconds(kBootWait);
  if (Engine::Current().Scenes().ActiveName() != bootScene) co_return;
  // An ad that has not loaded within the first wait is only logged as not ready, and the boot goes
  // on. AppOpenRequired is not consulted here; it governs resumes.
  ShowAppOpenAd();
  co_await WaitRealSeconds(kBootWait);
  if (Engine::Current().Scenes().ActiveName() == bootScene) Engine::Current().Scenes().Load(kMainMenuScene);
}

void MobAdsNetwork::InitComplete() {
  const Handle<MobAdsNetwork> self(this);
  // Moves the requests and the fields they write onto the main thread, whichever thread reports
  // the initialisation. The handle is resolved inside the posted task because the component may be
  // destroyed between posting and running.
  AdSdk::RunOnMainThread([self] {
    MobAdsNetwork* m = self.Get();
    if (!m) return;
    m->initialized = true;
    m->RequestBanner();
    m->RequestCustomBanner();
    m->RequestInterstitial1();
    m->CreateAndLoadRewardedAd();
    m->LoadAppOpenAd();
  });
}

// ---- banners -------------------------------------------------------------------------------

void MobAdsNetwork::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = BannerView::Create(AdUnit_Banner, StandardSize(_bannerType), _bannerPosition);
  const Handle<MobAdsNetwork> self(this);
  bannerView->onLoaded.Add([self] {
    MobAdsNetwork* m = self.Get();
    if (!m) return;
    // The wanted status is read when the load finishes, not when it was requested. If HideBanner
    // is called during the load, the banner is hidden on arrival.
    if (m->statusOfBanner == BannerStatus::Hide) {
      if (m->bannerView) m->bannerView->Hide();
    } else {
      m->ShowBanner();
    }
  });
  // Started after the listener is attached, so that a load which completes at once is still
  // noticed.
  bannerView->LoadAd(AdRequest{});
}

// Follows RequestBanner with its own view, status and position, but the size is fixed, so
// _bannerType has no effect here.
void MobAdsNetwork::RequestCustomBanner() {
  if (customBannerView) customBannerView->Destroy();
  customBannerView = BannerView::Create(AdUnit_Custom_Banner, AdSize::MediumRectangle, _customBannerPosition);
  const Handle<MobAdsNetwork> self(this);
  customBannerView->onLoaded.Add([self] {
    MobAdsNetwork* m = self.Get();
    if (!m) return;
    if (m->statusOfCustomBanner == BannerStatus::Hide) {
      if (m->customBannerView) m->customBannerView->Hide();
    } else {
      m->ShowCustomBanner();
    }
  });
  customBannerView->LoadAd(AdRequest{});
}

void MobAdsNetwork::ShowBanner() {
  // Written before the view is checked: with no view, RequestBanner starts a load whose callback
  // reads this status.
  statusOfBanner = BannerStatus::Show;
  if (bannerView) bannerView->Show();
  else RequestBanner();
}

void MobAdsNetwork::HideBanner() {
  // Without a view this only records the wish, which the next loaded banner obeys.
  statusOfBanner = BannerStatus::Hide;
  if (bannerView) bannerView->Hide();
}

void MobAdsNetwork::ShowCustomBanner() {
  statusOfCustomBanner = BannerStatus::Show;
  if (customBannerView) customBannerView->Show();
  else RequestCustomBanner();
}

void MobAdsNetwork::HideCustomBanner() {
  statusOfCustomBanner = BannerStatus::Hide;
  if (customBannerView) customBannerView->Hide();
}

void MobAdsNetwork::RemoveBanner() {
  try {
    if (bannerView) bannerView->Destroy();
    // Dropping the pointer makes the next ShowBanner request a new banner instead of showing a
    // destroyed one. statusOfBanner is left as it is.
    bannerView.reset();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

// ---- interstitial --------------------------------------------------------------------------

void MobAdsNetwork::RequestInterstitial1() {
  if (interstitial1) interstitial1->Destroy();
  // The pointer stays null until the new ad arrives; ShowInterstitial turns to the placement
  // network in that gap.
  interstitial1.reset();
  const Handle<MobAdsNetwork> self(this);
  InterstitialAd::Load(AdUnit_Interstitial1, AdRequest{}, [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    MobAdsNetwork* m = self.Get();
    if (!m) return;
    if (!ad) {
      m->isAdRunning = false;
      Log::Error("interstitial ad1 failed to load an ad with error : " + ErrorText(error));
      return;
    }
    Log::Info("Interstitial ad1 loaded with response : ");
    m->interstitial1 = ad;
    // Captures the handle and not the ad, so the ad does not hold a shared pointer to itself
    // through its own event.
    ad->onClosed.Add([self] {
      if (MobAdsNetwork* n = self.Get()) n->HandleOnAdClosed1();
    });
  });
}

void MobAdsNetwork::HandleOnAdClosed1() {
  Log::Info("Interstitial ad1 full screen content closed.");
  // An ad serves one showing, so its replacement is requested as soon as it closes.
  RequestInterstitial1();
  isAdRunning = false;
  isAdClosed = true;
}

// Tries the loaded primary ad first, then the placement network. When the primary ad was not
// ready, a new one is requested for a later call.
void MobAdsNetwork::ShowInterstitial() {
  try {
    if (interstitial1 && interstitial1->CanShow()) {
      const Handle<MobAdsNetwork> self(this);
      interstitial1->onOpened.Add([self] {
        if (MobAdsNetwork* m = self.Get()) {
          m->isAdRunning = true;
          Log::Info("Interstitial opened.");
        }
      });
      interstitial1->onFailedToShow.Add([self](const AdError& e) {
        if (MobAdsNetwork* m = self.Get()) {
          m->isAdRunning = false;
          Log::Error("Interstitial failed with error : " + e.message);
        }
      });
      interstitial1->Show();
      // Leaves without a request, because HandleOnAdClosed1 loads the next ad once this one
      // closes.
      return;
    }
    if (PlacementAds::IsInitialized()) {
      isAdClosed = true;
      PlacementAds::Show(InterstitialPlacementId, this);
    } else {
      LoadPlacementInterstitial();
    }
    RequestInterstitial1();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

// Goes straight to the placement network, without trying or reloading the primary ad, and does
// nothing until that network is initialised.
void MobAdsNetwork::ShowPlacementInterstitial() {
  try {
    if (!PlacementAds::IsInitialized()) return;
    isAdClosed = true;
    PlacementAds::Show(InterstitialPlacementId, this);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

void MobAdsNetwork::LoadPlacementInterstitial() { PlacementAds::Load(InterstitialPlacementId, this); }
void MobAdsNetwork::LoadPlacementRewarded() { PlacementAds::Load(RewardedPlacementId, this); }

// ---- rewarded ------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  if (rewardedAd) rewardedAd->Destroy();
  // isRewardedAdLoaded keeps its value until the load answers. After an ad closes it is still true
  // while this pointer is null, which is the reloading case ShowRewardedAd checks for.
  rewardedAd.reset();
  const Handle<MobAdsNetwork> self(this);
  RewardedAd::Load(AdUnit_Rewarded, AdRequest{}, [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    MobAdsNetwork* m = self.Get();
    if (!m) return;
    if (!ad) {
      m->isAdRunning = false;
      Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
      // From here on ShowRewardedAd uses the placement network or, if that is not initialised,
      // runs the fail callback and requests a new ad.
      m->isRewardedAdLoaded = false;
      return;
    }
    Log::Info("Rewarded ad loaded with response : ");
    m->rewardedAd = ad;
    m->isRewardedAdLoaded = true;
    ad->onClosed.Add([self] {
      if (MobAdsNetwork* n = self.Get()) n->HandleRewardedAdClosed();
    });
  });
}

// Closing runs neither stored callback; for the primary ad, success comes from the reward callback
// given to Show.
void MobAdsNetwork::HandleRewardedAdClosed() {
  CreateAndLoadRewardedAd();
  Log::Info("Rewarded ad full screen content closed.");
  isAdRunning = false;
  isAdClosed = true;
}

void MobAdsNetwork::HandleUserEarnedReward() { RunSuccess(); }
void MobAdsNetwork::HandleRewardedAdFailedToLoad() { RunFail(); }
void MobAdsNetwork::HandleOnAdFailedToLoad() { RunFail(); }

// The action stays stored after it has run, until the next request replaces it, and
// ShowPlacementRewarded passes the stored pair on again. An empty action is skipped.
void MobAdsNetwork::RunSuccess() {
  if (auto run = successAction) run();  // a copy: the callback may start a new request
}

void MobAdsNetwork::RunFail() {
  if (auto run = failAction) run();
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  // Kept in fields because the placement network reports through OnShowComplete, which receives a
  // placement id and no callback.
  successAction = std::move(Success);
  failAction = std::move(Fail);
  try {
    // While this flag is true the primary ad is the only candidate, and the placement network is
    // not tried.
    if (isRewardedAdLoaded) {
      if (!rewardedAd) return;  // being reloaded: no video, no callback
      const Handle<MobAdsNetwork> self(this);
      rewardedAd->onOpened.Add([self] {
        if (MobAdsNetwork* m = self.Get()) {
          m->isAdRunning = true;
          Log::Info("Rewarded opened.");
        }
      });
      rewardedAd->onFailedToShow.Add([self](const AdError& e) {
        if (MobAdsNetwork* m = self.Get()) {
          m->isAdRunning = false;
          Log::Error("Rewarded failed  with error : " + e.message);
        }
      });
      if (rewardedAd->CanShow()) {
        rewardedAd->Show([self](const AdReward&) {
          if (MobAdsNetwork* m = self.Get()) m->HandleUserEarnedReward();
        });
      }
      return;
    }
    if (PlacementAds::IsInitialized()) {
      isAdClosed = true;
      PlacementAds::Show(RewardedPlacementId, this);
      return;
    }
    // The caller hears of the failure at once; the load started afterwards serves a later request.
    RunFail();
    CreateAndLoadRewardedAd();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

void MobAdsNetwork::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->CanShow()) {
    rewardedAd->Show([](const AdReward&) {});
  } else {
    CreateAndLoadRewardedAd();
  }
}

// The parameters are taken by value, so both actions are copied before ShowRewardedAd moves them
// back into the same fields.
void MobAdsNetwork::ShowPlacementRewarded() { ShowRewardedAd(successAction, failAction); }

// ---- app-open ------------------------------------------------------------------------------

void MobAdsNetwork::LoadAppOpenAd() {
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
  Log::Info("Loading the app open ad.");
  const Handle<MobAdsNetwork> self(this);
  AppOpenAd::Load(AdUnitAppOpen, ScreenOrientation::LandscapeLeft, AdRequest{},
                  [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                    MobAdsNetwork* m = self.Get();
                    if (!m) return;
                    if (!ad) {
                      Log::Error("app open ad failed to load an ad with error : " + ErrorText(error));
                      return;
                    }
                    Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
                    // Events are attached to each loaded ad separately, so the ad that
                    // LoadAppOpenAd fetches after a close gets its own set.
                    m->appOpenAd = ad;
                    ad->onPaid.Add([](const AdValue& v) {
                      Log::Info("App open ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
                    });
                    ad->onImpression.Add([] { Log::Info("App open ad recorded an impression."); });
                    ad->onClicked.Add([] { Log::Info("App open ad was clicked."); });
                    ad->onOpened.Add([self] {
                      if (MobAdsNetwork* n = self.Get()) n->isAppOpenRunning = true;
                      Log::Info("App open ad full screen content opened.");
                    });
                    ad->onClosed.Add([self] {
                      MobAdsNetwork* n = self.Get();
                      if (!n) return;
                      n->isAppOpenRunning = false;
                      Log::Info("App open ad full screen content closed.");
                      n->LoadAppOpenAd();
                    });
                    ad->onFailedToShow.Add([](const AdError& e) {
                      Log::Error("App open ad failed to open full screen content with error : " + e.message);
                    });
                  });
}

void MobAdsNetwork::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->CanShow()) {
    Log::Info("Showing app open ad.");
    appOpenAd->Show();
  } else {
    Log::Info("App open ad is not ready yet.");
  }
}

void MobAdsNetwork::OnApplicationPause(bool paused) {
  if (paused || duplicate) return;
  // Returning here leaves isAdClosed untouched, so a resume during a running ad does not use up
  // the skip meant for after it.
  if (!AppOpenRequired || isAdRunning) return;
  // Skips one resume per flag. For example, a rewarded ad closes and sets it, the next resume
  // clears it and shows nothing, and the resume after that may show an app-open ad.
  if (isAdClosed) {
    isAdClosed = false;
    return;
  }
  if (!isAppOpenRunning) ShowAppOpenAd();
}

// ---- store page ----------------------------------------------------------------------------

void MobAdsNetwork::RateUs() {
  // PackageName is empty by default and has to be configured before this can open a page.
  if (PackageName.empty()) {
    Log::Error("RateUs: the package name is not set, so there is no store page to open.");
    return;
  }
  Device::OpenAddress("market://details?id=" + PackageName);
}

// ---- second network listeners -------------------------------------------------------------

void MobAdsNetwork::OnInitializationComplete() {
  Log::Info(std::string(kNetwork) + " initialization complete.");
  // Loading waits for this callback so that the network is ready; afterwards OnShowComplete
  // reloads whichever placement was used.
  LoadPlacementInterstitial();
  LoadPlacementRewarded();
}

void MobAdsNetwork::OnInitializationFailed(PlacementInitError, const std::string& message) {
  Log::Info(std::string(kNetwork) + " initialization failed: " + message);
}

void MobAdsNetwork::OnPlacementLoaded(const std::string& placementId) {
  Log::Info(std::string(kNetwork) + " loaded placement " + placementId + ".");
}

void MobAdsNetwork::OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError, const std::string& message) {
  Log::Info(std::string(kNetwork) + " failed to load placement " + placementId + ": " + message);
}

void MobAdsNetwork::OnShowStart(const std::string& placementId) {
  Log::Info(std::string(kNetwork) + " show started: " + placementId + ".");
  // The same flag the primary ads set, so OnApplicationPause need not know which network is
  // showing.
  isAdRunning = true;
}

void MobAdsNetwork::OnShowClick(const std::string& placementId) {
  Log::Info(std::string(kNetwork) + " show clicked: " + placementId + ".");
}

void MobAdsNetwork::OnShowFailure(const std::string& placementId, PlacementShowError, const std::string& message) {
  Log::Info(std::string(kNetwork) + " show failed: " + placementId + ": " + message);
  isAdRunning = false;
}

void MobAdsNetwork::OnShowComplete(const std::string& placementId, PlacementShowCompletion) {
  Log::Info(std::string(kNetwork) + " show complete: " + placementId + ".");
  // Both placements are shown with this one listener, so the id tells which ad ended and which one
  // to load again.
  if (placementId == InterstitialPlacementId) {
    LoadPlacementInterstitial();
  } else if (placementId == RewardedPlacementId) {
    RunSuccess();
    LoadPlacementRewarded();
  }
  // Leaves the same state as the primary ads' close handlers, so the next resume is treated alike
  // for both networks.
  isAdRunning = false;
  isAdClosed = true;
}

}  // namespace rubble
