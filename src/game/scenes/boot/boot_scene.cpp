#include "game/scenes/boot/boot_scene.h"

#include "game/frontend/loading_screen.h"
#include "game/frontend/ui_kit.h"
#include "game/services/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/services/ad_consent.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {

void BuildBootScene(Engine& engine) {
  ui_kit::Kit kit(engine);
  SceneObject& canvas = kit.Canvas("Canvas", 0);
  SceneObject& plain = kit.Stretched("Loading", canvas);
  kit.Fill(plain, Color{0.1f, 0.16f, 0.26f, 1});
  kit.Label(kit.Element("Title", plain, {0.5f, 0.4f}, {1600, 220}), "RUBBLE", 200).color = ui_kit::kGold;
  kit.Label(kit.Element("Text", plain, {0.5f, 0.62f}, {1400, 100}), "Loading...", 64);
  SceneObject& withAd = kit.Stretched("LoadingAd", canvas);
  kit.Fill(withAd, Color{0.22f, 0.12f, 0.28f, 1});
  kit.Label(kit.Element("Title", withAd, {0.5f, 0.4f}, {1600, 220}), "RUBBLE", 200).color = ui_kit::kGold;
  kit.Label(kit.Element("Text", withAd, {0.5f, 0.62f}, {1400, 100}), "Loading... an advertisement may follow", 56);
  plain.SetActive(false);
  withAd.SetActive(false);
  canvas.AddConfigured<LoadingScene>([&](LoadingScene& l) {
    l.loading = plain;
    l.loadingAd = withAd;
  });

  SceneObject& ads = engine.CreateObject("MobAdsNetwork");
  ConsentController& consent = ads.AddComponent<ConsentController>();
  ads.AddConfigured<MobAdsNetwork>([&](MobAdsNetwork& m) {
    m._consentController = consent;
    m.PackageName = "com.rubble.citysmash";
    // The standard banner sits at the top centre and the custom one in the bottom-left corner:
    // the screens keep those places free. The custom banner belongs to the loading screens,
    // which show it; it starts hidden so that it does not cover the menu's pop-ups.
    m._bannerPosition = AdPosition::Top;
    m._customBannerPosition = AdPosition::BottomLeft;
    m.statusOfCustomBanner = BannerStatus::Hide;
  });
}

void RegisterBootScene(SceneManager& scenes) { scenes.Register(kBootScene, BuildBootScene); }

}  // namespace rubble
