/*
 * Builds the front end's screens from a small set of parts. Element and Stretched create a placed
 * object, Fill, Card, Face, Label and Heading dress it, and ButtonAt, Panel, Dialog, Loading and
 * CoinsOffer combine those into controls and whole screens. Panel, Dialog and Loading leave their
 * result inactive; showing it is up to the code that holds it. Children are found again by name,
 * above all "Label" and "Card", so those names must stay as they are.
 */
#include "game/frontend/ui_kit.h"

#include <algorithm>

#include "game/frontend/loading_screen.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icon.h"
#include "platform/ui/image.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble::ui_kit {

PanelStyle CardStyle() {
  PanelStyle s;
  s.cornerRadius = 34;
  s.shadowSize = 26;
  s.shadowOffset = {0, 12};
  s.shadowAlpha = 0.45f;
  s.gradient = 0.12f;
  return s;
}

PanelStyle ButtonStyle() {
  PanelStyle s;
  s.cornerRadius = 24;
  s.shadowSize = 12;
  s.shadowOffset = {0, 6};
  s.shadowAlpha = 0.35f;
  s.gradient = 0.16f;
  s.depth = 8;
  return s;
}

// The shadow values keep PanelStyle's defaults, unlike in the two styles above. The loading bar
// uses this style for both its track and its fill, which keeps their corners alike.
PanelStyle BarStyle() {
  PanelStyle s;
  s.cornerRadius = 20;
  s.gradient = 0.18f;
  return s;
}

// Matching is case-sensitive and looks only at the start: "FreeCoinsButton" gives plus,
// "CoinsFree" gives an empty string, which ButtonAt takes as no icon. A longer word that begins
// with a listed one, say "PlayStore" beside "Play", must be placed before it to get its own icon.
std::string IconFor(const std::string& name) {
  // By the button's role, the word its name starts with; the first match wins.
  static const std::pair<const char*, const char*> kIcons[] = {
      {"Pause", "pause"},         {"Resume", "play"},          {"Play", "play"},
      {"Settings", "settings"},   {"FreeCoins", "plus"},       {"Daily", "gift"},
      {"Reward", "gift"},         {"Lock", "lock"},            {"Back", "arrow-left"},
      {"Prev", "chevron-left"},   {"Next", "chevron-right"},   {"Close", "close"},
      {"Help", "help-circle"},    {"Tutorial", "help-circle"}, {"Home", "home"},
      {"Menu", "home"},           {"Restart", "refresh"},      {"Retry", "refresh"},
      {"Shop", "cart"},           {"Buy", "cart"},             {"Rate", "star"},
      {"Video", "video"},         {"WatchAd", "video"},        {"Machines", "car"},
      {"Sandbox", "cube-outline"}, {"Web", "web"},             {"Ok", "check"},
      {"Yes", "check"},           {"Accept", "check"},         {"Agree", "check"},
      {"No", "close"},            {"Decline", "close"},        {"Never", "close"},
      {"Later", "timer"},         {"Cancel", "close"},         {"Day", "weather-sunny"},
      {"Night", "weather-night"}, {"Timer", "timer"},          {"Levels", "view-grid"},
      {"DoubleReward", "video"},  {"Reset", "refresh"},        {"Cut", "content-cut"},
      {"Turn", "rotate-right"},   {"Slow", "speedometer"},     {"Gun", "crosshairs"},
      {"Laser", "flash"},         {"Ball", "soccer"},          {"Slice", "content-cut"},
      {"Projectile", "rocket"},
  };
  for (const auto& [prefix, icon] : kIcons)
    if (name.rfind(prefix, 0) == 0) return icon;
  return {};
}

// Labels that are only a symbol: the icon takes their place instead of standing beside them.
// ButtonAt and AddIcon both ask here, so a new symbol is added once.
bool IconReplaces(const std::string& label) {
  return label == "+" || label == "X" || label == "<" || label == ">" || label == "II";
}

SceneObject& Kit::Canvas(const std::string& name, int sortOrder) {
  SceneObject& o = engine.CreateObject(name);
  // The qualified name is needed because inside Kit a plain Canvas means this method, not the
  // component.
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

Image& Kit::Card(SceneObject& o, Color c) {
  Image& i = Fill(o, c);
  i.style = CardStyle();
  return i;
}

Image& Kit::Face(SceneObject& o, Color c) {
  Image& i = Fill(o, c);
  i.style = ButtonStyle();
  return i;
}

Text& Kit::Heading(SceneObject& o, const std::string& s, float size, TextAlign align) {
  Text& t = Label(o, s, size, align);
  t.face = FontFace::Display;
  return t;
}

namespace {

// An element's size in reference units as laid out in a 1920x1080 canvas (a stretched element
// takes its share of its parent's).
Vec2 ReferenceSize(const SceneObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return {1920, 1080};
  const Vec2 span{rt->anchorMax.x - rt->anchorMin.x, rt->anchorMax.y - rt->anchorMin.y};
  // Anchors that meet in a point take no share of the parent, so sizeDelta is already the full
  // size and the parent needn't be visited.
  if (span.x == 0 && span.y == 0) return rt->sizeDelta;
  const Vec2 parent = o.Parent() ? ReferenceSize(*o.Parent()) : Vec2{1920, 1080};
  // sizeDelta adds to the parent's share: a label stretched over a 500-wide button with
  // sizeDelta.x = -144 is 500 - 144 = 356 wide.
  return {parent.x * span.x + rt->sizeDelta.x, parent.y * span.y + rt->sizeDelta.y};
}

}  // namespace

// Picks one of three layouts from the button's size and its label: the icon alone, over the word,
// or beside it. The label's text and colour must be set before the call, since both are read here,
// and its rectangle may be changed.
Icon& Kit::AddIcon(SceneObject& button, const std::string& name) {
  const Vec2 size = ReferenceSize(button);
  const float h = std::max(1.0f, size.y);
  SceneObject* label = button.FindChild("Label");
  Text* text = label ? label->GetComponent<Text>() : nullptr;
  SceneObject* iconObject = nullptr;
  if (!text || text->text.empty() || IconReplaces(text->text)) {
    iconObject = &Stretched("Icon", button);
    if (text) text->color.a = 0;  // the symbol the icon stands for; its text stays for automation
  } else if (size.x < h * 2.4f) {
    // Too narrow for both side by side: the icon over its word, as a toolbar shows them.
    iconObject = &Element("Icon", button, {0.5f, 0}, {size.x, h * 0.58f}, {0, h * 0.04f});
    // The label keeps the lower 44% of the button. For a 200 x 100 button the icon box is 58 high
    // and set 4 down, the label loses 20 in width and 6 in height, and its font is capped at 34.
    if (RectTransform* rt = label->GetComponent<RectTransform>()) {
      rt->anchorMin = {0, 0.56f};
      rt->sizeDelta = {-h * 0.2f, -h * 0.06f};
      rt->SetAnchoredPosition({0, -h * 0.03f});
    }
    text->fontSize = std::min(text->fontSize, h * 0.34f);
  } else {
    // The icon before the label, the label in the rest; an arrow that points onward follows it.
    const bool trailing = name.size() > 6 && name.compare(name.size() - 6, 6, "-right") == 0;
    // The sign mirrors the layout: 1 puts the icon at the left edge, -1 at the right. Only the
    // ending of the name is tested, so "rotate-right" trails its label just as "chevron-right"
    // does.
    const float side = trailing ? -1.0f : 1.0f;
    iconObject = &Element("Icon", button, {trailing ? 1.0f : 0.0f, 0.5f}, {h, h}, {side * h * 0.12f, 0});
    // The label keeps clear of the icon and of the far edge (the rounded corner).
    if (RectTransform* rt = label->GetComponent<RectTransform>()) {
      // For h = 120 the label gives up 144 units of width and moves 36 away from the icon's side.
      rt->sizeDelta = {-h * 1.2f, 0};
      rt->SetAnchoredPosition({side * h * 0.3f, 0});
    }
  }
  Icon& icon = iconObject->AddComponent<Icon>();
  icon.name = name;
  // Repeats the tests that chose the layout above, so a changed limit has to be changed in both
  // places. The scale is 0.62 for an icon alone, 0.8 over a word and 0.56 beside one.
  icon.scale = !text || text->text.empty() || IconReplaces(text->text) ? 0.62f : size.x < h * 2.4f ? 0.8f : 0.56f;
  // Alpha is forced to 1 because the label of a replaced symbol was just made transparent. The
  // colour is taken at this moment; recolouring the label later doesn't reach the icon.
  icon.color = text ? Color{text->color.r, text->color.g, text->color.b, 1} : kText;
  return icon;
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

// The label is made before the icon because AddIcon looks for it. The limit of 2.4 heights matches
// AddIcon's, so a button with a word made here doesn't get the icon-over-word layout: one of 260 x
// 120 falls short of 288 and shows its word alone. The font is 0.42 of the height, 50.4 for a
// height of 120.
SceneObject& Kit::ButtonAt(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                           const std::string& label, SceneObject& target, const std::string& component,
                           const std::string& op, Color color) {
  SceneObject& b = Element(name, parent, anchor, size, offset);
  Face(b, color);
  b.AddComponent<Button>().Bind(target, component, op);
  Heading(Stretched("Label", b), label, size.y * 0.42f);
  // A narrow button has room for its word only, unless the icon stands for it.
  const bool room = size.x >= size.y * 2.4f || IconReplaces(label);
  if (const std::string icon = IconFor(name); !icon.empty() && room) AddIcon(b, icon);
  return b;
}

SceneObject& Kit::Panel(const std::string& name, SceneObject& parent, const std::string& title, Color fill, Color dim) {
  SceneObject& o = Stretched(name, parent);
  Fill(o, fill);
  Heading(Element("Title", o, {0.5f, 0.22f}, {1600, 140}), title, 92);
  MakeModal(o, dim);
  o.SetActive(false);
  return o;
}

// Reuses a Modal that is already there, so it can be called before or after ClosesWith, and again
// to change the dim.
void Kit::MakeModal(SceneObject& popUp, Color dim) {
  Modal* m = popUp.GetComponent<Modal>();
  if (!m) m = &popUp.AddComponent<Modal>();
  m->dim = dim;
}

// The button must already carry a Button component, as those from ButtonAt do. If the pop-up has
// no Modal yet, one is added with its default dim.
void Kit::ClosesWith(SceneObject& popUp, SceneObject& button) {
  Modal* m = popUp.GetComponent<Modal>();
  if (!m) m = &popUp.AddComponent<Modal>();
  m->closeButton = button.GetComponent<Button>();
}

// Callers fetch the inner panel with FindChild("Card") and dereference it unchecked, so that name
// must stay. The title wraps within the card's width less 60, which is 1040 units for a 1100-wide
// card.
SceneObject& Kit::Dialog(const std::string& name, SceneObject& parent, const std::string& title, Vec2 cardSize) {
  SceneObject& o = Stretched(name, parent);
  Fill(o, kDim);
  SceneObject& card = Element("Card", o, {0.5f, 0.5f}, cardSize);
  Card(card, kCard);
  Text& t = Heading(Element("Title", card, {0.5f, 0}, {cardSize.x - 60, 140}, {0, 30}), title, 60);
  t.wrap = true;
  MakeModal(o);  // the layer's own fill is the dim
  o.SetActive(false);
  return o;
}

// Builds both variants of the screen, plain and with the ad notice, and leaves only the plain one
// switched on; LoadingScreen gets handles to both. The bar belongs to the screen and not to either
// variant, so it stays when they are swapped.
LoadingScreen& Kit::MakeLoading(SceneObject& screen, const std::string& scene, bool showAd) {
  SceneObject& plain = Stretched("Loading", screen);
  Fill(plain, Color{0.1f, 0.16f, 0.26f, 1});
  Heading(Element("Text", plain, {0.5f, 0.32f}, {1400, 160}), "LOADING...", 110);
  SceneObject& withAd = Stretched("LoadingAd", screen);
  Fill(withAd, Color{0.22f, 0.12f, 0.28f, 1});
  Heading(Element("Text", withAd, {0.5f, 0.28f}, {1400, 160}), "LOADING...", 110);
  Label(Element("Notice", withAd, {0.5f, 0.41f}, {1400, 80}), "An advertisement follows", 52).color = kGold;
  withAd.SetActive(false);
  // Above the bottom-left corner, where the loading screen's medium-rectangle ad shows.
  SceneObject& back = Element("Bar", screen, {0.5f, 0.52f}, {1200, 46});
  Fill(back, Color{0, 0, 0, 0.6f}).style = BarStyle();
  Image& fill = Fill(Stretched("Fill", back), Color{0.95f, 0.55f, 0.1f, 1});
  fill.style = BarStyle();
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
  // Switched off before the LoadingScreen is attached, so the component joins a screen that isn't
  // up yet.
  o.SetActive(false);
  return MakeLoading(o, scene, showAd);
}

// session must be the object that carries ManageCoins, since every button here is bound to that
// component on it. Nothing here shows the two dialogs; they are returned inactive, the offer first
// and the no-connection notice second. NO and OK share the action NoInternetOk, and each is its
// dialog's close button, so the back key takes the same way out.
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
