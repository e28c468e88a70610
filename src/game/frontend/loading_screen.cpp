#include "game/frontend/loading_screen.h"

#include "game/services/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/services/ad_frequency_cap.h"

namespace rubble {
namespace {

void SetShown(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

}  // namespace

void LoadingScreen::OnStart() {
  // A second screen shown while one is already loading (a double press) changes nothing.
  for (LoadingScreen* other : Engine::Current().FindAll<LoadingScreen>()) {
    if (other != this && other->loadingOperation && !other->loadingOperation->isDone) {
      Object().SetActive(false);
      return;
    }
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) {
    ads->ShowCustomBanner();
    ads->HideBanner();
  }
  SceneManager& scenes = Engine::Current().Scenes();
  if (!scenes.Has(sceneToLoad)) {
    // A screen that could never finish would strand the player: say so and go to the menu.
    Log::Error("LoadingScreen \"" + Object().Path() + "\": no scene named \"" + sceneToLoad + "\"; loading \"" +
               kFallbackScene + "\" instead");
    sceneToLoad = kFallbackScene;
  }
  loadingOperation = scenes.LoadAsync(sceneToLoad);
  if (loadingOperation) loadingOperation->allowActivation = false;

  if (!Device::IsReachable()) showAd = false;
  // The notice that an ad follows is not shown while the networks' frequency cap holds ads back
  // (the request is still made at the end, and finds none ready).
  const bool adFollows = showAd && AdFrequencyCap::Allows(AdFormat::Interstitial);
  SetShown(loading, !adFollows);
  SetShown(loadingAd, adFollows);
  StartRoutine(loadScene());
}

void LoadingScreen::OnFrame() {
  time += Time::Delta();
  if (Image* bar = barToFill.Get()) bar->SetFillAmount(timeToLoad > 0 ? time / timeToLoad : 1.0f);
}

Routine LoadingScreen::loadScene() {
  co_await WaitSeconds(timeToLoad);
  MobAdsNetwork* ads = MobAdsNetwork::instance.Get();
  if (showAd && ads) ads->ShowInterstitial();
  SetShown(loading, true);
  SetShown(loadingAd, false);
  if ((ads = MobAdsNetwork::instance.Get())) {
    ads->HideCustomBanner();
    ads->ShowBanner();
  }
  // The bar reads full at the moment the scene is handed over, whatever the frame steps were.
  if (Image* bar = barToFill.Get()) bar->SetFillAmount(1.0f);
  if (loadingOperation) loadingOperation->allowActivation = true;
}

void LoadingScene::OnStart() {
  const bool online = Device::IsReachable();
  SetShown(loadingAd, online);
  SetShown(loading, !online);
}

}  // namespace rubble
