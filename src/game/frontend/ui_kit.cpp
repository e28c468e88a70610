#include "game/frontend/ui_kit.h"

#include "game/frontend/loading_screen.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble::ui_kit {

SceneObject& Kit::Canvas(const std::string& name, int sortOrder) {
  SceneObject& o = engine.CreateObject(name);
  rubble::Canvas& c = o.AddComponent<rubble::Canvas>();
  c.sortOrder = sortOrder;
  c.scaleMode = CanvasScaleMode::ShowWhole;
  // The front-end screens hold nothing wider than 1600 units across, and the top banner keeps
  // clear of the coin counter's "+" at 1700: narrower screens show them larger.
  c.narrowWidth = kNarrowWidth;
  return o;
}

SceneObject& Kit::Element(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place(anchor, size, offset);
  return o;
}

SceneObject& Kit::Stretched(const std::string& name, SceneObject& parent) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

Image& Kit::Fill(SceneObject& o, Color c) {
  Image& i = o.AddComponent<Image>();
  i.color = c;
  return i;
}

Text& Kit::Label(SceneObject& o, const std::string& s, float size, TextAlign align) {
  Text& t = o.AddComponent<Text>();
  t.text = s;
  t.fontSize = size;
  t.alignment = align;
  t.wrap = false;
  t.color = kText;
  return t;
}

SceneObject& Kit::ButtonAt(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                           const std::string& label, SceneObject& target, const std::string& component,
                           const std::string& op, Color color) {
  SceneObject& b = Element(name, parent, anchor, size, offset);
  Fill(b, color);
  b.AddComponent<Button>().Bind(target, component, op);
  Label(Stretched("Label", b), label, size.y * 0.42f);
  return b;
}

SceneObject& Kit::Panel(const std::string& name, SceneObject& parent, const std::string& title) {
  SceneObject& o = Stretched(name, parent);
  Fill(o, kPanel);
  Label(Element("Title", o, {0.5f, 0.22f}, {1600, 140}), title, 92);
  MakeModal(o);
  o.SetActive(false);
  return o;
}

void Kit::MakeModal(SceneObject& popUp, Color dim) {
  Modal* m = popUp.GetComponent<Modal>();
  if (!m) m = &popUp.AddComponent<Modal>();
  m->dim = dim;
}

void Kit::ClosesWith(SceneObject& popUp, SceneObject& button) {
  Modal* m = popUp.GetComponent<Modal>();
  if (!m) m = &popUp.AddComponent<Modal>();
  m->closeButton = button.GetComponent<Button>();
}

SceneObject& Kit::Dialog(const std::string& name, SceneObject& parent, const std::string& title, Vec2 cardSize) {
  SceneObject& o = Stretched(name, parent);
  Fill(o, kDim);
  SceneObject& card = Element("Card", o, {0.5f, 0.5f}, cardSize);
  Fill(card, kCard);
  Text& t = Label(Element("Title", card, {0.5f, 0}, {cardSize.x - 60, 140}, {0, 30}), title, 60);
  t.wrap = true;
  MakeModal(o);  // the layer's own fill is the dim
  o.SetActive(false);
  return o;
}

LoadingScreen& Kit::MakeLoading(SceneObject& screen, const std::string& scene, bool showAd) {
  SceneObject& plain = Stretched("Loading", screen);
  Fill(plain, Color{0.1f, 0.16f, 0.26f, 1});
  Label(Element("Text", plain, {0.5f, 0.32f}, {1400, 160}), "LOADING...", 110);
  SceneObject& withAd = Stretched("LoadingAd", screen);
  Fill(withAd, Color{0.22f, 0.12f, 0.28f, 1});
  Label(Element("Text", withAd, {0.5f, 0.28f}, {1400, 160}), "LOADING...", 110);
  Label(Element("Notice", withAd, {0.5f, 0.41f}, {1400, 80}), "An advertisement follows", 52).color = kGold;
  withAd.SetActive(false);
  // Above the bottom-left corner, where the loading screen's medium-rectangle ad shows.
  SceneObject& back = Element("Bar", screen, {0.5f, 0.52f}, {1200, 46});
  Fill(back, Color{0, 0, 0, 0.6f});
  Image& fill = Fill(Stretched("Fill", back), Color{0.95f, 0.55f, 0.1f, 1});
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.SetFillAmount(0);
  MakeModal(screen);
  return screen.AddConfigured<LoadingScreen>([&](LoadingScreen& l) {
    l.sceneToLoad = scene;
    l.showAd = showAd;
    l.loading = plain;
    l.loadingAd = withAd;
    l.barToFill = fill;
  });
}

LoadingScreen& Kit::Loading(const std::string& name, SceneObject& parent, const std::string& scene, bool showAd) {
  SceneObject& o = Stretched(name, parent);
  Fill(o, kPanel);
  o.SetActive(false);
  return MakeLoading(o, scene, showAd);
}

std::pair<SceneObject*, SceneObject*> Kit::CoinsOffer(SceneObject& canvas, SceneObject& session, Vec2 anchor, Vec2 offset) {
  ButtonAt("FreeCoinsButton", canvas, anchor, {90, 90}, offset, "+", session, "ManageCoins", "WatchAdConfirm", kAccept);
  SceneObject& offer = Dialog("CoinsOffer", canvas, "WATCH A VIDEO FOR 2000 COINS?", {1100, 480});
  SceneObject& card = *offer.FindChild("Card");
  ButtonAt("YesButton", card, {0.5f, 0.75f}, {320, 110}, {-200, 0}, "YES", session, "ManageCoins", "showRewardedAd", kAccept);
  ClosesWith(offer, ButtonAt("NoButton", card, {0.5f, 0.75f}, {320, 110}, {200, 0}, "NO", session, "ManageCoins", "NoInternetOk"));
  SceneObject& none = Dialog("CoinsNoInternet", canvas, "NO VIDEO AVAILABLE. CHECK YOUR CONNECTION.", {1100, 460});
  ClosesWith(none, ButtonAt("OkButton", *none.FindChild("Card"), {0.5f, 0.75f}, {300, 110}, {}, "OK", session, "ManageCoins",
                            "NoInternetOk", kAccept));
  return {&offer, &none};
}

}  // namespace rubble::ui_kit
