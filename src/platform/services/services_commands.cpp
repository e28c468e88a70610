/*
 * Turns JSON requests into calls on the full-screen ad screen, the consent form and the simulated
 * network, and answers with JSON. Arguments are checked before anything is changed; a bad one
 * gives ok false with an error text. Other answers describe the state read after the call, so a
 * script can act and observe in one request.
 */
#include "platform/services/services_commands.h"

#include "platform/services/ad_consent.h"
#include "platform/services/banner_view.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/input/device.h"

namespace rubble {
namespace {

Json Fail(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

const char* KindName(FullScreenAdKind k) {
  switch (k) {
    case FullScreenAdKind::Interstitial: return "interstitial";
    case FullScreenAdKind::Rewarded: return "rewarded";
    case FullScreenAdKind::AppOpen: return "app_open";
    case FullScreenAdKind::Placement: return "placement";
  }
  // Reached only by a value outside the enum; without a default case a compiler can warn when a
  // new kind is not handled above.
  return "interstitial";
}

const char* PositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top_left";
    case AdPosition::TopRight: return "top_right";
    case AdPosition::BottomLeft: return "bottom_left";
    case AdPosition::BottomRight: return "bottom_right";
    case AdPosition::Center: return "center";
  }
  return "top";
}

const char* StatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not_required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "unknown";
}

Json ScreenState() {
  Json banners = Json::array();
  for (const auto& b : BannerView::OnScreen()) banners.push_back({{"unit", b->UnitId()}, {"position", PositionName(b->Position())}});
  Json out = {{"showing", false}, {"banners", std::move(banners)}};
  // The fields set here exist only while an ad is up, so a reader has to test showing before it
  // uses kind or remaining.
  if (const auto v = FullScreenAdScreen::Current()) {
    out["showing"] = true;
    out["kind"] = KindName(v->kind);
    out["unit"] = v->unitId;
    out["remaining"] = v->Remaining();
    out["watchedToEnd"] = v->watchedToEnd;
    out["closable"] = v->Closable();
  }
  return out;
}

}  // namespace

Json AdScreenCommand(const Json& request) {
  const auto action = request.find("action");
  if (action == request.end()) return ScreenState();
  if (!action->is_string()) return Fail("action must be \"close\" or \"click\"");
  bool done;
  // Close rather than CloseIfClosable: a script can end the ad before its close button shows.
  if (*action == "close") done = FullScreenAdScreen::Close();
  else if (*action == "click") done = FullScreenAdScreen::Click();
  else return Fail("action must be \"close\" or \"click\"");
  // Read after the action, so it is the resulting state; done is false when no ad was on screen to
  // act on.
  Json out = ScreenState();
  out["done"] = done;
  return out;
}

Json ConsentFormCommand(const Json& request) {
  const auto agree = request.find("agree");
  if (agree == request.end() || !agree->is_boolean()) return Fail("consent_form needs \"agree\": true or false");
  const bool answered = AdConsent::AnswerForm(agree->get<bool>());
  return Json{{"answered", answered}, {"status", StatusName(AdConsent::Status())}};
}

Json NetworkCommand(const Json& request) {
  if (const auto r = request.find("reachable"); r != request.end()) {
    if (!r->is_boolean()) return Fail("reachable must be true or false");
    // PlacementAds::Load checks reachability when it is called, so this affects loads requested
    // from now on, not results already queued.
    Device::SetReachable(r->get<bool>());
  }
  return Json{{"reachable", Device::IsReachable()}};
}

}  // namespace rubble
