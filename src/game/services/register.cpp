/*
 * Registers the consent, advertising, daily reward and timer components with the reflection system
 * under string names. Fields are bound by member pointer, values are computed by a lambda at the
 * time of reading, and operations bind a name to a call. Each type is described by its own chain
 * of calls, independent of the others, except that the daily rewards add part of their operations
 * in a loop.
 */
#include "game/services/register.h"

#include "game/services/daily_reward_controller.h"
#include "game/services/mob_ads_network.h"
#include "game/services/reward_state.h"
#include "game/services/time_system.h"
#include <functional>
#include <string>

#include "platform/core/reflection.h"
#include "platform/core/wall_clock.h"
#include "platform/services/ad_consent.h"

namespace rubble {

// The strings are separate from the C++ identifiers. Renaming a member breaks the build here until
// the pointer is updated, but the registered name stays the same unless its string is edited too,
// so anything that looks it up by the old name keeps working.
void RegisterServicesTypes() {
  // The consent component of the boot scene: what the consent stand-in reports.
  Reflection::Register<ConsentController>("ConsentController")
      .Value("status", [](const ConsentController& c) {
        // Indexed by the numeric value of Status(), so the order must match that enum: value 2
        // reads as "Required". The value has to lie in 0 to 3, and an added status needs its name
        // here as well.
        static const char* const names[] = {"Unknown", "NotRequired", "Required", "Obtained"};
        return Json(names[static_cast<int>(c.Status())]);
      })
      .Value("canRequestAds", [](const ConsentController& c) { return Json(c.CanRequestAds()); });
  // The loaded ads and banners appear only as yes-or-no values, which tell whether the pointer is
  // set: hasInterstitial is false from a new request until its load succeeds. EnumRange takes the
  // first and last enumerator, so one added after the last needs the bound moved. The cast on
  // ShowRewardedAd picks the overload without arguments, since the bare name would fit two
  // methods.
  Reflection::Register<MobAdsNetwork>("MobAdsNetwork")
      .Static("instance", &MobAdsNetwork::instance)
      .Field("PackageName", &MobAdsNetwork::PackageName)
      .Field("TestMode", &MobAdsNetwork::TestMode)
      .Field("GameIdAndroid", &MobAdsNetwork::GameIdAndroid)
      .Field("GameIdIOS", &MobAdsNetwork::GameIdIOS)
      .Field("_gameId", &MobAdsNetwork::_gameId)
      .Field("RewardedPlacementId", &MobAdsNetwork::RewardedPlacementId)
      .Field("InterstitialPlacementId", &MobAdsNetwork::InterstitialPlacementId)
      .Field("_bannerType", &MobAdsNetwork::_bannerType, EnumRange(AdSizes::Banner, AdSizes::SmartBanner))
      .Field("_bannerPosition", &MobAdsNetwork::_bannerPosition, EnumRange(AdPosition::Top, AdPosition::Center))
      .Field("statusOfBanner", &MobAdsNetwork::statusOfBanner, EnumRange(BannerStatus::Show, BannerStatus::Hide))
      .Field("AdUnit_Banner", &MobAdsNetwork::AdUnit_Banner)
      .Field("_customBannerPosition", &MobAdsNetwork::_customBannerPosition, EnumRange(AdPosition::Top, AdPosition::Center))
      .Field("statusOfCustomBanner", &MobAdsNetwork::statusOfCustomBanner, EnumRange(BannerStatus::Show, BannerStatus::Hide))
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
  // Each of the three looks is registered both as a field and as an operation with "_state" added,
  // so the names differ only by that ending.
  Reflection::Register<Reward_State>("Reward_State")
      .Field("InActive", &Reward_State::InActive)
      .Field("Active", &Reward_State::Active)
      .Field("Collected", &Reward_State::Collected)
      .Field("button", &Reward_State::button)
      .Op("InActive_state", &Reward_State::InActive_state)
      .Op("Active_state", &Reward_State::Active_state)
      .Op("Collected_state", &Reward_State::Collected_state);
  // Held in a variable because the loop below adds further operations, which a single chained
  // expression could not do.
  auto daily = Reflection::Register<Daily_Reward_Controller>("Daily_Reward_Controller");
  // Get_Reward_1 to Get_Reward_10 are wrappers without arguments that each fix one day for
  // GetReward, so every day can be bound as a plain method pointer. A longer calendar needs its
  // extra wrappers listed here by hand.
  daily.Static("instance", &Daily_Reward_Controller::instance)
      .Field("RewardListButtons", &Daily_Reward_Controller::RewardListButtons)
      .Op("Set_Stored_Locks", &Daily_Reward_Controller::Set_Stored_Locks)
      .Op("Set_Stored_Collected", &Daily_Reward_Controller::Set_Stored_Collected)
      .Op("Check_Already_unlock", &Daily_Reward_Controller::Check_Already_unlock)
      .Op("Set_Day", &Daily_Reward_Controller::Set_Day)
      .Op("Get_Reward_1", &Daily_Reward_Controller::Get_Reward_1)
      .Op("Get_Reward_2", &Daily_Reward_Controller::Get_Reward_2)
      .Op("Get_Reward_3", &Daily_Reward_Controller::Get_Reward_3)
      .Op("Get_Reward_4", &Daily_Reward_Controller::Get_Reward_4)
      .Op("Get_Reward_5", &Daily_Reward_Controller::Get_Reward_5)
      .Op("Get_Reward_6", &Daily_Reward_Controller::Get_Reward_6)
      .Op("Get_Reward_7", &Daily_Reward_Controller::Get_Reward_7)
      .Op("Get_Reward_8", &Daily_Reward_Controller::Get_Reward_8)
      .Op("Get_Reward_9", &Daily_Reward_Controller::Get_Reward_9)
      .Op("Get_Reward_10", &Daily_Reward_Controller::Get_Reward_10);
  // Adds "Unlock_Reward1" to "Unlock_Reward10", with no underscore before the number, unlike the
  // Get_Reward names. The day is captured by value, so each operation keeps its own number; a
  // reference would refer to a loop variable that is gone by the time the operation runs. The
  // count follows kDays.
  for (int d = 1; d <= Daily_Reward_Controller::kDays; ++d)
    daily.Op("Unlock_Reward" + std::to_string(d), std::function<void(Daily_Reward_Controller&)>(
                                                     [d](Daily_Reward_Controller& c) { c.Unlock_Reward(d); }));
  // The start and end times are given as formatted text and can only be read, being values and not
  // fields. Hours, minutes and seconds each accept 0 to 1,000,000, not clock limits, so 90 minutes
  // is within range. The reward total is bounded by kDays, which makes it 0 to 10. The spelling
  // "in_progresss" matches the member and is the name to look up.
  Reflection::Register<Time_System>("Time_System")
      .Static("instance", &Time_System::instance)
      .Value("starttime", [](const Time_System& t) { return Json(WallClock::Format(t.starttime)); })
      .Value("endtime", [](const Time_System& t) { return Json(WallClock::Format(t.endtime)); })
      .Field("in_progresss", &Time_System::in_progresss)
      .Field("text_Time", &Time_System::text_Time)
      .Field("text_String", &Time_System::text_String)
      .Field("hours", &Time_System::hours, FieldRange{0, 1e6})
      .Field("minutes", &Time_System::minutes, FieldRange{0, 1e6})
      .Field("seconds", &Time_System::seconds, FieldRange{0, 1e6})
      .Field("popup", &Time_System::popup)
      .Field("open", &Time_System::open)
      .Field("close", &Time_System::close)
      .Field("Reward_lock", &Time_System::Reward_lock)
      .Field("Reward_unlock", &Time_System::Reward_unlock)
      .Field("Total_No_Of_Reward", &Time_System::Total_No_Of_Reward, FieldRange{0, Daily_Reward_Controller::kDays})
      .Field("Effect_btn", &Time_System::Effect_btn)
      .Op("start_timer", &Time_System::start_timer)
      .Op("Open_PopUp", &Time_System::Open_PopUp)
      .Op("Close_PopUp", &Time_System::Close_PopUp);
}

}  // namespace rubble
