/*
 * Puts the state of ads, banners, consent and rating on screen and sends the player's answers
 * back. InstallServiceScreens builds a hidden object tree once and hands its parts to the
 * component; from then on OnFrame reads the current state and switches each part on or off. The
 * button methods change only that outside state and not the visibility, so a press shows its
 * effect when OnFrame next runs.
 */
#include "game/frontend/service_screens.h"

#include <cmath>
#include <string>

#include "game/core/game_play_btns.h"
#include "game/frontend/ui_kit.h"
#include "game/services/mob_ads_network.h"
#include "platform/core/engine.h"
#include "platform/services/ad_consent.h"
#include "platform/services/banner_view.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/services/rate_prompt.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace rubble {
namespace {

using ui_kit::Kit;

// Serves both as the object's name and as the component name the buttons are bound to, so it must
// equal the name used in RegisterFrontendTypes.
constexpr const char* kSelf = "ServiceScreens";
// A banner of w x h density-independent pixels is drawn at this many reference units per pixel.
constexpr float kBannerScale = 1.8f;

// Anchors are fractions of the parent with y growing downwards, so the top edge is 0 and the
// bottom edge is 1.
Vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 0};
    case AdPosition::Bottom: return {0.5f, 1};
    case AdPosition::TopLeft: return {0, 0};
    case AdPosition::TopRight: return {1, 0};
    case AdPosition::BottomLeft: return {0, 1};
    case AdPosition::BottomRight: return {1, 1};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

const char* KindText(FullScreenAdKind k) {
  switch (k) {
    case FullScreenAdKind::Interstitial: return "ADVERTISEMENT";
    case FullScreenAdKind::Rewarded: return "ADVERTISEMENT - REWARD AT THE END";
    case FullScreenAdKind::AppOpen: return "ADVERTISEMENT - THE GAME GOES ON AFTER IT";
    case FullScreenAdKind::Placement: return "ADVERTISEMENT";
  }
  return "ADVERTISEMENT";
}

// Sorts banners by size alone: a MediumRectangle is the custom banner, any other size the standard
// one. The first match in the list wins, so a second banner of the same sort is neither drawn nor
// clicked; null means there is none.
std::shared_ptr<BannerView> OnScreen(bool custom) {
  for (const auto& b : BannerView::OnScreen())
    if ((b->Size() == AdSize::MediumRectangle) == custom) return b;
  return nullptr;
}

void PlaceBanner(SceneObject* element, const std::shared_ptr<BannerView>& banner) {
  if (!element) return;
  element->SetActive(banner != nullptr);
  if (!banner) return;
  const int w = AdSizeWidth(banner->Size());
  // A negative width stands for a banner as wide as the 1920-unit canvas; its height is still
  // scaled. A fixed size is multiplied by 1.8, so 300 x 250 is drawn as 540 x 450.
  const Vec2 size{w < 0 ? 1920.0f : static_cast<float>(w) * kBannerScale,
                  static_cast<float>(AdSizeHeight(banner->Size())) * kBannerScale};
  if (RectTransform* r = element->GetComponent<RectTransform>()) r->Place(AnchorOf(banner->Position()), size);
}

}  // namespace

void ServiceScreens::OnFrame() {
  // The back key reaches the ad through the pop-up layer: the ad screen is the topmost pop-up,
  // closed by its X once that shows.
  const auto ad = FullScreenAdScreen::Current();
  if (SceneObject* o = fullScreenAd.Get()) o->SetActive(ad.has_value());
  if (SceneObject* o = adCloseButton.Get()) o->SetActive(ad && ad->Closable());
  if (ad) {
    if (Text* t = adTitle.Get()) t->text = KindText(ad->kind);
    if (Text* t = adCountdown.Get()) {
      // Rounded up so that 0 appears only when no time is left: 4.2 seconds shows as 5, and 0.3 as
      // 1.
      const int left = static_cast<int>(std::ceil(ad->Remaining()));
      // watchedToEnd is tested as well as the time, so an ad seen to its end gets the closing text
      // even if some time is still reported.
      if (ad->watchedToEnd || left <= 0) t->text = ad->kind == FullScreenAdKind::Rewarded ? "Reward earned - close the ad" : "Close the ad";
      else t->text = (ad->kind == FullScreenAdKind::Rewarded ? "Reward in " : "Ends in ") + std::to_string(left) + " s";
    }
  }
  PlaceBanner(standardBanner.Get(), OnScreen(false));
  PlaceBanner(customBanner.Get(), OnScreen(true));
  if (SceneObject* o = consentForm.Get()) o->SetActive(AdConsent::IsFormShowing());
  // The gameplay scene asks through its own rate panel; elsewhere this dialog asks.
  bool rate = false;
  if (RatePrompt* r = RatePrompt::Current()) rate = r->IsShowing();
  // A GamePlayBtns with a ratePanel takes over the question, so this dialog stays hidden and the
  // player isn't asked twice. One without the panel leaves the question here.
  if (rate)
    if (GamePlayBtns* b = Engine::Current().FindFirst<GamePlayBtns>())
      if (b->ratePanel) rate = false;
  if (SceneObject* o = rateDialog.Get()) o->SetActive(rate);
}

void ServiceScreens::CloseAd() { FullScreenAdScreen::CloseIfClosable(); }
void ServiceScreens::ClickAd() { FullScreenAdScreen::Click(); }
void ServiceScreens::ClickBanner() {
  // The banner is looked up again at the tap, so one that has gone since the last frame is
  // ignored.
  if (auto b = OnScreen(false)) b->Click();
}
void ServiceScreens::ClickCustomBanner() {
  if (auto b = OnScreen(true)) b->Click();
}
void ServiceScreens::ConsentAgree() { AdConsent::AnswerForm(true); }
void ServiceScreens::ConsentDecline() { AdConsent::AnswerForm(false); }

// With no prompt at all, storeOpen is false and RateUs is still called. When there is one,
// AskedByPlayer is read before Answer, so the answer can't influence whether the store is opened.
void ServiceScreens::RateNow() {
  RatePrompt* r = RatePrompt::Current();
  // Asked for from the menu's rate button, the store page is open already.
  const bool storeOpen = r && r->AskedByPlayer();
  if (r && r->IsShowing()) r->Answer(RateAnswer::Rate);
  if (storeOpen) return;
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->RateUs();
}
// Does nothing unless a prompt is showing, so a late press or a script can't answer a question
// that wasn't asked.
void ServiceScreens::RateLater() {
  if (RatePrompt* r = RatePrompt::Current(); r && r->IsShowing()) r->Answer(RateAnswer::Later);
}
void ServiceScreens::RateNever() {
  if (RatePrompt* r = RatePrompt::Current(); r && r->IsShowing()) r->Answer(RateAnswer::Never);
}

void InstallServiceScreens(Engine& engine) {
  // Inactive objects are searched too; otherwise a switched-off instance would be overlooked and a
  // second one built.
  if (engine.FindFirst<ServiceScreens>(Inactive::Include)) return;
  Kit kit(engine);
  SceneObject& root = kit.Canvas(kSelf, 1000);
  engine.KeepAcrossScenes(root);

  const Color bannerColor{0.93f, 0.93f, 0.9f, 1};
  const Color dark{0.15f, 0.15f, 0.15f, 1};
  // Both banners start hidden at a provisional place and size; PlaceBanner sets the real ones once
  // a banner is up. The tap is bound by name to the root's ServiceScreens component, which is
  // added only at the end.
  auto banner = [&](const char* name, const char* op, const char* text) -> SceneObject& {
    SceneObject& b = kit.Element(name, root, {0.5f, 0}, {600, 90});
    kit.Fill(b, bannerColor);
    b.AddComponent<Button>().Bind(root, kSelf, op);
    kit.Label(kit.Stretched("Label", b), text, 30).color = dark;
    b.SetActive(false);
    return b;
  };
  SceneObject& standard = banner("Banner", "ClickBanner", "Advertisement");
  SceneObject& custom = banner("CustomBanner", "ClickCustomBanner", "Advertisement\n300 x 250");

  SceneObject& consent = kit.Dialog("ConsentForm", root, "This game shows ads. May our partners use your data to personalise them?",
                                    {1300, 600});
  // Kit::Dialog names its inner panel "Card"; the unchecked dereference relies on that.
  SceneObject& consentCard = *consent.FindChild("Card");
  kit.ButtonAt("AgreeButton", consentCard, {0.5f, 0.78f}, {500, 120}, {-280, 0}, "CONSENT", root, kSelf, "ConsentAgree",
               ui_kit::kAccept);
  kit.ButtonAt("DeclineButton", consentCard, {0.5f, 0.78f}, {500, 120}, {280, 0}, "DO NOT CONSENT", root, kSelf,
               "ConsentDecline");

  SceneObject& rate = kit.Dialog("RateDialog", root, "Enjoying the game? Rate it in the store!", {1300, 560});
  SceneObject& rateCard = *rate.FindChild("Card");
  kit.ButtonAt("RateButton", rateCard, {0.5f, 0.75f}, {360, 120}, {-400, 0}, "RATE", root, kSelf, "RateNow", ui_kit::kAccept);
  // The back key counts as LATER here, so leaving the dialog that way neither rates nor refuses
  // for good.
  Kit::ClosesWith(rate, kit.ButtonAt("LaterButton", rateCard, {0.5f, 0.75f}, {360, 120}, {0, 0}, "LATER", root, kSelf,
                                     "RateLater"));
  kit.ButtonAt("NeverButton", rateCard, {0.5f, 0.75f}, {360, 120}, {400, 0}, "NEVER", root, kSelf, "RateNever");

  // The full-screen ad: a tap on the card is a click on the ad; the close button closes it.
  SceneObject& ad = kit.Stretched("FullScreenAd", root);
  kit.Fill(ad, Color{0.05f, 0.05f, 0.07f, 1});
  ad.AddComponent<Button>().Bind(root, kSelf, "ClickAd");
  SceneObject& card = kit.Element("Card", ad, {0.5f, 0.5f}, {1400, 700});
  // The card lets touches through to the ad's own button behind it, which covers the full screen.
  kit.Fill(card, Color{0.9f, 0.88f, 0.8f, 1}).raycastTarget = false;
  Text& title = kit.Label(kit.Element("Title", card, {0.5f, 0.3f}, {1300, 120}), "ADVERTISEMENT", 56);
  title.color = dark;
  Text& countdown = kit.Label(kit.Element("Countdown", card, {0.5f, 0.65f}, {1300, 100}), "", 48);
  countdown.color = dark;
  SceneObject& close =
      kit.ButtonAt("CloseButton", ad, {1, 0}, {140, 140}, {-30, 30}, "X", root, kSelf, "CloseAd", Color{0.3f, 0.3f, 0.3f, 1});
  // The topmost thing on screen: the back key closes it once its close button shows, and
  // reaches nothing under it before.
  Kit::MakeModal(ad);
  Kit::ClosesWith(ad, close);
  ad.SetActive(false);

  // OnFrame finds its parts through these handles and skips unset ones, so a part added above must
  // also be wired here to appear.
  root.AddConfigured<ServiceScreens>([&](ServiceScreens& s) {
    s.fullScreenAd = ad;
    s.adTitle = title;
    s.adCountdown = countdown;
    s.standardBanner = standard;
    s.customBanner = custom;
    s.consentForm = consent;
    s.rateDialog = rate;
    s.adCloseButton = close;
  });
}

}  // namespace rubble
