#include "game/services/register.h"

#include "game/services/mob_ads_network.h"
#include "platform/core/reflection.h"
#include "platform/services/ad_consent.h"

namespace rubble {

void RegisterServicesTypes() {
  Reflection::Register<MobAdsNetwork>("MobAdsNetwork")
      .Static("instance", &MobAdsNetwork::instance)
      .Field("PackageName", &MobAdsNetwork::PackageName)
      .Field("TestMode", &MobAdsNetwork::TestMode)
      .Field("GameIdAndroid", &MobAdsNetwork::GameIdAndroid)
      .Field("GameIdIOS", &MobAdsNetwork::GameIdIOS)
      .Field("_gameId", &MobAdsNetwork::_gameId)
      .Field("RewardedPlacementId", &MobAdsNetwork::RewardedPlacementId)
      .Field("InterstitialPlacementId", &MobAdsNetwork::InterstitialPlacementId)
      .Field("_bannerType", &MobAdsNetwork::_bannerType)
      .Field("_bannerPosition", &MobAdsNetwork::_bannerPosition)
      .Field("statusOfBanner", &MobAdsNetwork::statusOfBanner)
      .Field("AdUnit_Banner", &MobAdsNetwork::AdUnit_Banner)
      .Field("_customBannerPosition", &MobAdsNetwork::_customBannerPosition)
      .Field("statusOfCustomBanner", &MobAdsNetwork::statusOfCustomBanner)
      .Field("AdUnit_Custom_Banner", &MobAdsNetwork::AdUnit_Custom_Banner)
      .Field("AdUnit_Interstitial1", &MobAdsNetwork::AdUnit_Interstitial1)
      .Field("AdUnit_Rewarded", &MobAdsNetwork::AdUnit_Rewarded)
      .Field("AppOpenRequired", &MobAdsNetwork::AppOpenRequired)
      .Field("AdUnitAppOpen", &MobAdsNetwork::AdUnitAppOpen)
      .Field("initialized", &MobAdsNetwork::initialized)
      .Field("isAdRunning", &MobAdsNetwork::isAdRunning)
      .Field("isAdClosed", &MobAdsNetwork::isAdClosed)
      .Field("isAppOpenRunning", &MobAdsNetwork::isAppOpenRunning)
      .Field("isRewardedAdLoaded", &MobAdsNetwork::isRewardedAdLoaded)
      .Field("adsInitializing", &MobAdsNetwork::adsInitializing)
      .Field("_consentController", &MobAdsNetwork::_consentController)
      .Value("TestDeviceIds", [](const MobAdsNetwork&) { return ToJson(MobAdsNetwork::TestDeviceIds); })
      .Value("hasInterstitial", [](const MobAdsNetwork& m) { return Json(m.interstitial1 != nullptr); })
      .Value("hasRewardedAd", [](const MobAdsNetwork& m) { return Json(m.rewardedAd != nullptr); })
      .Value("hasAppOpenAd", [](const MobAdsNetwork& m) { return Json(m.appOpenAd != nullptr); })
      .Value("hasBanner", [](const MobAdsNetwork& m) { return Json(m.bannerView != nullptr); })
      .Value("hasCustomBanner", [](const MobAdsNetwork& m) { return Json(m.customBannerView != nullptr); })
      .Op("ShowBanner", &MobAdsNetwork::ShowBanner)
      .Op("HideBanner", &MobAdsNetwork::HideBanner)
      .Op("ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner)
      .Op("HideCustomBanner", &MobAdsNetwork::HideCustomBanner)
      .Op("RequestBanner", &MobAdsNetwork::RequestBanner)
      .Op("RequestCustomBanner", &MobAdsNetwork::RequestCustomBanner)
      .Op("RemoveBanner", &MobAdsNetwork::RemoveBanner)
      .Op("RequestInterstitial1", &MobAdsNetwork::RequestInterstitial1)
      .Op("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
      .Op("ShowPlacementInterstitial", &MobAdsNetwork::ShowPlacementInterstitial)
      .Op("LoadPlacementInterstitial", &MobAdsNetwork::LoadPlacementInterstitial)
      .Op("LoadPlacementRewarded", &MobAdsNetwork::LoadPlacementRewarded)
      .Op("CreateAndLoadRewardedAd", &MobAdsNetwork::CreateAndLoadRewardedAd)
      .Op("ShowRewardedAd", static_cast<void (MobAdsNetwork::*)()>(&MobAdsNetwork::ShowRewardedAd))
      .Op("ShowPlacementRewarded", &MobAdsNetwork::ShowPlacementRewarded)
      .Op("LoadAppOpenAd", &MobAdsNetwork::LoadAppOpenAd)
      .Op("ShowAppOpenAd", &MobAdsNetwork::ShowAppOpenAd)
      .Op("RateUs", &MobAdsNetwork::RateUs);
}

}  // namespace rubble
