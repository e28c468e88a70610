// The coin counter's offer of coins for a rewarded video.
#include "game/core/manage_coins.h"
#include "game/services/analytics.h"
#include "game/services/mob_ads_network.h"
#include "platform/input/device.h"

namespace rubble {
namespace {

void SetShown(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

}  // namespace

void ManageCoins::WatchAdConfirm() {
  if (SceneObject* w = watchAd.Get()) {
    w->SetActive(true);
    if (SoundSource* s = normalButtonSound.Get()) s->Play();
  }
}

// The result arrives through one of two callbacks bound to this component: rewardGiven pays,
// rewardFailed shows the notice. An unreachable network shows the same notice but logs no failure
// event.
void ManageCoins::showRewardedAd() {
  if (SoundSource* s = normalButtonSound.Get()) s->Play();
  if (!Device::IsReachable()) {
    SetShown(noInternet, true);
    return;
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) {
    ads->ShowRewardedAd(MobAdsNetwork::Callback(*this, &ManageCoins::rewardGiven),
                        MobAdsNetwork::Callback(*this, &ManageCoins::rewardFailed));
  } else {
    rewardFailed();  // no facade (a scene started on its own): no video can be shown
  }
}

// Closes the offer, then pays through Addcoins, so the 2000 coins are stored at once and counted
// up on the label.
void ManageCoins::rewardGiven() {
  SetShown(watchAd, false);
  Addcoins(kVideoReward);
  Analytics::LogEvent("GamePlay", "RewardedCoins_Given", 1);
}

// Leaves the offer panel as it is; NoInternetOk closes both panels.
void ManageCoins::rewardFailed() {
  SetShown(noInternet, true);
  Analytics::LogEvent("GamePlay", "RewardedCoins_Failed", 1);
}

void ManageCoins::NoInternetOk() {
  if (SoundSource* s = normalButtonSound.Get()) s->Play();
  SetShown(watchAd, false);
  SetShown(noInternet, false);
}

}  // namespace rubble
