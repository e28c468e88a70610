/*
 * Assembles the main menu in code: sounds, title, coin box and buttons, then the pop-ups, the
 * loading screens and the components that drive them. Presses are wired by text, as an object, a
 * component name and an operation name, so a renamed operation must be renamed here too. The
 * session object "Menu" carries the components. MenuButtons is added last because it takes handles
 * to the panels, switches and sounds built before it.
 */
#include "game/scenes/menu/main_menu_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/bgm_loop.h"
#include "game/core/graphics_quality.h"
#include "game/core/game_text.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/menu_buttons.h"
#include "game/frontend/game_pictures.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/menu/daily_rewards_popup.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;
// Bind takes this as plain text next to an operation name, so the compiler does not check either
// against the MenuButtons class.
constexpr const char* kMenu = "MenuButtons";

// Gives the address from menu.json, or the fallback when the file cannot be used, the field is
// missing or its value is rejected. The url variable starts as the fallback, so a field that is
// not accepted leaves a usable value behind.
std::string PrivacyUrl(const std::string& fallback) {
  const auto file = DataDir() / "menu" / "menu.json";
  nlohmann::json j;
  std::string problem, url = fallback;
  if (!ReadDataObject(file, j, problem)) {
    Log::Warning(file.string() + ": " + problem + "; using " + fallback);
    return fallback;
  }
  const DataFields f = DataFields::Warning(j, file.string(), "using " + fallback);
  if (!f.Has("privacyPolicyUrl")) Log::Warning(file.string() + ": no text \"privacyPolicyUrl\"; using " + fallback);
  // An empty text is not accepted here, since it would leave the policy button without a page to
  // open.
  f.Text("privacyPolicyUrl", url, /*nonEmpty=*/true);
  return url;
}

// Gives each sound its own child object and hands back the component, so that callers can pass it
// on as a handle.
SoundSource& Source(Engine& engine, SceneObject& parent, const char* name, const SoundClipRef& clip, bool loop = false) {
  SceneObject& o = engine.CreateObject(name, &parent);
  SoundSource& s = o.AddComponent<SoundSource>();
  s.clip = clip;
  s.loop = loop;
  return s;
}

// A switch button with its two pictures as children "On" and "Off".
struct Switch {
  // The two pictures lie on top of each other, so one of them has to be inactive at any time.
  Handle<SceneObject> on, off;
};
// The y value is a fraction of the card's height: 0.3 in the 900 high settings card is 270 units
// down. One operation serves both directions of the switch. The row itself reads no stored setting
// and starts as ON; the returned handles let MenuButtons change the picture.
Switch SwitchRow(Kit& kit, SceneObject& card, SceneObject& session, const std::string& name, const std::string& label,
                 const std::string& op, float y, const std::string& onIcon, const std::string& offIcon) {
  kit.Label(kit.Element(name + "Label", card, {0.5f, y}, {420, 110}, {-230, 0}), label, 52, TextAlign::MiddleLeft);
  SceneObject& b = kit.Element(name + "Switch", card, {0.5f, y}, {260, 88}, {220, 0});
  // The press has to land on this nearly invisible fill, because both pictures refuse raycasts and
  // one of them is hidden.
  kit.Fill(b, Color{0, 0, 0, 0.001f});
  b.AddComponent<Button>().Bind(session, kMenu, op);
  SceneObject& on = kit.Stretched("On", b);
  kit.Face(on, ui_kit::kAccept).raycastTarget = false;
  kit.Heading(kit.Stretched("Label", on), "ON", 48);
  kit.AddIcon(on, onIcon);
  SceneObject& off = kit.Stretched("Off", b);
  kit.Face(off, Color{0.55f, 0.18f, 0.16f, 1}).raycastTarget = false;
  kit.Heading(kit.Stretched("Label", off), "OFF", 48);
  kit.AddIcon(off, offIcon);
  off.SetActive(false);
  return {on, off};
}

}  // namespace

namespace {

// The privacy policy's text (data/privacy_policy.txt) in a scrolling card over the menu: what
// the browser shows when the policy page opens.
SceneObject& BuildPolicyPanel(Kit& kit, SceneObject& canvas, SceneObject& session) {
  constexpr float kWidth = 1500, kViewHeight = 640, kFont = 34;
  SceneObject& panel = kit.Dialog("PolicyPanel", canvas, GameText::Get("policy.title"), {kWidth + 100, 960});
  SceneObject& card = *panel.FindChild("Card");
  std::string text = GameText::ReadDataText("privacy_policy.txt");
  // The panel shows a message instead of opening blank when the text file yields nothing.
  if (text.empty()) text = GameText::Get("policy.missing");
  // The content is as tall as the wrapped text: an estimate from the characters per line at
  // this size, generous so that the last line is never cut off.
  const float charsPerLine = kWidth / (kFont * 0.55f);
  // At 1500 / (34 * 0.55), about 80 characters fit a line, so a paragraph of 200 counts as
  // ceil(2.49) = 3 lines. Lengths are in bytes, so multi-byte characters can only raise the
  // estimate.
  float lines = 0;
  std::size_t start = 0;
  // The <= gives text that ends in a newline one more pass for its empty last line: "ab" plus a
  // newline counts as two lines. It still ends, because start then becomes size + 1.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // A blank line has length zero but takes up height, hence the minimum of one.
    lines += std::max(1.0f, std::ceil(static_cast<float>(end - start) / charsPerLine));
    start = end + 1;
  }
  // Each line takes 34 * 1.3 = 44.2 units, plus 40 of padding. Fourteen lines need 658.8 and
  // scroll; thirteen need 614.6 and are raised to the view's 640, so the content is never shorter
  // than the view.
  const float contentHeight = std::max(kViewHeight, lines * kFont * 1.3f + 40);
  // The view spans 170 to 810 of the 960 high dialog and the close button 820 to 920, so a change
  // to either height has to leave that gap of 10.
  SceneObject& view = kit.Element("Scroll", card, {0.5f, 0}, {kWidth, kViewHeight}, {0, 170});
  kit.Fill(view, Color{0, 0, 0, 0.25f});
  SceneObject& content = kit.Element("Content", view, {0.5f, 0}, {kWidth, contentHeight});
  view.AddConfigured<ScrollView>([&](ScrollView& sv) {
    sv.content = content;
    sv.horizontal = false;
    sv.vertical = true;
  });
  SceneObject& body = kit.Element("Text", content, {0.5f, 0}, {kWidth - 60, contentHeight - 20}, {0, 10});
  Text& t = kit.Label(body, text, kFont, TextAlign::UpperLeft);
  t.wrap = true;
  // Without raycasts on the text, a drag over it is left to the scroll view behind.
  t.raycastTarget = false;
  kit.ButtonAt("CloseButton", card, {0.5f, 1}, {320, 100}, {0, -40}, GameText::Get("policy.close"), session, kMenu,
               "ClosePolicy", ui_kit::kAccept);
  return panel;
}

}  // namespace

// The order of the steps matters: components are configured after the widgets they hold, and
// panels found by name are looked up after the call that builds them.
void BuildMainMenu(Engine& engine) {
  Kit kit(engine);
  const ProceduralSounds& clips = ProceduralSounds::Shared();

  SceneObject& bgmObject = engine.CreateObject("BGMLoop");
  bgmObject.SetTag("BGMLoop");
  // The music source sits on the object itself, where BGMLoop looks for it.
  SoundSource& bgmSource = bgmObject.AddComponent<SoundSource>();
  bgmSource.clip = clips.menuMusic;
  bgmSource.loop = true;
  // Added once the source has its clip and loop flag, so it finds a complete source on its own
  // object.
  bgmObject.AddComponent<BGMLoop>();

  SceneObject& session = engine.CreateObject("Menu");
  SceneObject& sounds = engine.CreateObject("Sounds", &session);
  // The click source is shared: both ManageCoins and MenuButtons receive it further down.
  SoundSource& click = Source(engine, sounds, "NormalSounds", clips.click);
  SoundSource& playSound = Source(engine, sounds, "PlayButton", clips.collect);

  SceneObject& canvas = kit.Canvas("Canvas", 0);
  kit.Fill(kit.Stretched("Background", canvas), Color{0.12f, 0.2f, 0.32f, 1}).raycastTarget = false;
  kit.Heading(kit.Element("Title", canvas, {0.5f, 0}, {1400, 200}, {0, 120}), "RUBBLE", 180).color = ui_kit::kGold;
  kit.Label(kit.Element("Subtitle", canvas, {0.5f, 0}, {1400, 70}, {0, 310}), "Level the city", 48);

  SceneObject& coinBox = kit.Element("Coins", canvas, {1, 0}, {380, 90}, {-40, 30});
  Image& coinBack = kit.Fill(coinBox, Color{0, 0, 0, 0.35f});
  coinBack.raycastTarget = false;
  coinBack.style.cornerRadius = 40;
  Image& coinIcon = kit.Fill(kit.Element("CoinIcon", coinBox, {0, 0.5f}, {64, 64}, {14, 0}), ui_kit::kGold);
  game_pictures::Show(coinIcon, game_pictures::Coin());
  coinIcon.raycastTarget = false;
  // The stored coins are read once for the first text. After that the label belongs to
  // ManageCoins, which gets a handle to it.
  Text& coinsText = kit.Label(kit.Element("CoinsText", coinBox, {1, 0.5f}, {280, 80}, {-16, 0}),
                              std::to_string(PlayerStore::GetCoins()), 52, TextAlign::MiddleRight);

  SceneObject& play = kit.ButtonAt("PlayButton", canvas, {0.5f, 0.5f}, {520, 150}, {0, -10}, "PLAY", session, kMenu, "Play",
                                   ui_kit::kAccept);
  (void)play;
  // The operation is called PlaneSelection although the button reads MACHINES; the loading screen
  // behind it is PlaneLoadScreen.
  kit.ButtonAt("MachinesButton", canvas, {0.5f, 0.5f}, {360, 110}, {-200, 150}, "MACHINES", session, kMenu,
               "PlaneSelection");
  SceneObject& sandbox =
      kit.ButtonAt("SandboxButton", canvas, {0.5f, 0.5f}, {360, 110}, {200, 150}, "SANDBOX", session, kMenu, "Sandbox");

  // The bottom row keeps the bottom-left corner free for the custom banner.
  const char* rowNames[] = {"SettingsButton", "PrivacyButton", "RateButton", "ExitButton"};
  // The three arrays run in parallel: the same index gives a button's object name, its caption and
  // its operation.
  const char* rowLabels[] = {"SETTINGS", "PRIVACY", "RATE", "EXIT"};
  const char* rowOps[] = {"showSettings", "privClicked", "Rate", "ExitDialog"};
  for (int i = 0; i < 4; ++i) {
    // Offsets count from the right edge: SETTINGS sits at -40 - 960 = -1000 and EXIT at -40. With
    // a width of 300 and a step of 320 the row ends 1300 units from the right, so another button
    // would eat into the free corner.
    kit.ButtonAt(rowNames[i], canvas, {1, 1}, {300, 100}, {-40.0f - 320.0f * static_cast<float>(3 - i), -40}, rowLabels[i],
                 session, kMenu, rowOps[i]);
  }

  // ---- pop-ups ----
  SceneObject& settings = kit.Dialog("SettingsPanel", canvas, "SETTINGS", {1000, 900});
  SceneObject& settingsCard = *settings.FindChild("Card");
  // The rows step by 0.14 of the card's height, 126 units, which leaves 16 between labels 110
  // high. The Graphics row at 0.72 continues the same step.
  const Switch sound = SwitchRow(kit, settingsCard, session, "Sound", "Sound", "ChangeSound", 0.3f, "volume-high", "volume-off");
  const Switch music = SwitchRow(kit, settingsCard, session, "Music", "Music", "ChangeMusic", 0.44f, "music-note", "music-note-off");
  const Switch vib = SwitchRow(kit, settingsCard, session, "Vibration", "Vibration", "ChangeVib", 0.58f, "vibrate", "cellphone");
  // Graphics quality: one button that cycles high -> medium -> low and shows the stored level.
  kit.Label(kit.Element("QualityLabel", settingsCard, {0.5f, 0.72f}, {420, 110}, {-230, 0}), "Graphics", 52,
            TextAlign::MiddleLeft);
  SceneObject& quality = kit.Element("QualitySwitch", settingsCard, {0.5f, 0.72f}, {260, 88}, {220, 0});
  kit.Face(quality, ui_kit::kButton);
  // Left blank here; QualitySetting gets the label and supplies the text.
  Text& qualityText = kit.Label(kit.Stretched("Label", quality), "", 44);
  qualityText.raycastTarget = false;
  quality.AddConfigured<QualitySetting>([&](QualitySetting& q) { q.label = qualityText; });
  // Bound to a component on the button's own object rather than to MenuButtons on the session.
  quality.AddComponent<Button>().Bind(quality, "QualitySetting", "Cycle");
  Kit::ClosesWith(settings, kit.ButtonAt("CloseButton", settingsCard, {0.5f, 1}, {320, 100}, {0, -40}, "CLOSE", session, kMenu,
                                         "closeSettings"));

  // Unlike the settings and exit dialogs, the notice has no ClosesWith button; its two buttons are
  // ACCEPT and READ POLICY.
  SceneObject& priv = kit.Dialog("PrivPolicy", canvas, "PRIVACY", {1300, 640});
  SceneObject& privCard = *priv.FindChild("Card");
  Text& privText = kit.Label(kit.Element("Text", privCard, {0.5f, 0.45f}, {1160, 220}),
                             "We store your progress and settings on this device and send anonymous play statistics. "
                             "Ads may use your data as your consent allows.",
                             40);
  privText.wrap = true;
  kit.ButtonAt("AcceptButton", privCard, {0.5f, 0.82f}, {380, 110}, {-220, 0}, "ACCEPT", session, kMenu, "PrivAccepted",
               ui_kit::kAccept);
  kit.ButtonAt("WebButton", privCard, {0.5f, 0.82f}, {380, 110}, {220, 0}, "READ POLICY", session, kMenu, "VisitWeb");

  SceneObject& policy = BuildPolicyPanel(kit, canvas, session);

  SceneObject& exit = kit.Dialog("ExitPanel", canvas, "QUIT THE GAME?", {1000, 480});
  SceneObject& exitCard = *exit.FindChild("Card");
  kit.ButtonAt("YesButton", exitCard, {0.5f, 0.75f}, {320, 110}, {-200, 0}, "YES", session, kMenu, "Exit");
  Kit::ClosesWith(exit, kit.ButtonAt("NoButton", exitCard, {0.5f, 0.75f}, {320, 110}, {200, 0}, "NO", session, kMenu,
                                     "dontExit", ui_kit::kAccept));

  // The coin counter comes first: the daily rewards pay through it.
  // Kept as a whole: clang 14 lets no lambda capture a structured binding.
  const auto coinsPanels = kit.CoinsOffer(canvas, session, {1, 0}, {-430, 30});
  // The pair from CoinsOffer is ordered: first is the video offer, second the panel for a missing
  // connection.
  session.AddConfigured<ManageCoins>([&](ManageCoins& m) {
    m.coinsText = coinsText;
    m.normalButtonSound = click;
    m.watchAd = coinsPanels.first;
    m.noInternet = coinsPanels.second;
  });
  BuildDailyRewards(engine, canvas, session);
  // BuildDailyRewards returns nothing, so its dialog is fetched by name. This must follow that
  // call, and the name must match the one used there, because the result is dereferenced at once.
  SceneObject& dailyPopup = *canvas.FindChild("DailyRewards");

  SceneManager& scenes = engine.Scenes();
  LoadingScreen& playLoad = kit.Loading("LoadScreen", canvas, "ModeSelection", false);
  // The machines button falls back to the city picker when no "Garage" scene is registered. The
  // check runs while the menu is being built, so the garage has to be registered before then.
  LoadingScreen& planeLoad = kit.Loading("PlaneLoadScreen", canvas, scenes.Has("Garage") ? "Garage" : "ModeSelection", true);
  LoadingScreen& sandboxLoad = kit.Loading("SandboxLoadScreen", canvas, MenuButtons::kSandboxScene, false);

  session.AddConfigured<MenuButtons>([&](MenuButtons& m) {
    m.PrivPolicy = priv;
    m.policyPanel = policy;
    m.ExitPanel = exit;
    m.SettingsPanel = settings;
    m.loadScreen = playLoad.Object();
    m.planeLoadingScreen = planeLoad.Object();
    m.sandboxLoadScreen = sandboxLoad.Object();
    m.sandboxButton = sandbox;
    m.soundOn = sound.on;
    m.soundOff = sound.off;
    m.musicOn = music.on;
    m.musicOff = music.off;
    m.vibOn = vib.on;
    m.vibOff = vib.off;
    m.NormalSounds = click;
    m.playBtn = playSound;
    // The pop-ups without a field of their own, the daily rewards and the two coin panels, reach
    // MenuButtons just through this list, along with the loading screens. A new pop-up needs an
    // entry here or a field.
    m.otherPanels = {playLoad.Object(), planeLoad.Object(), sandboxLoad.Object(), dailyPopup, coinsPanels.first, coinsPanels.second};
    // The component's own initial address serves as the fallback, so it is read before being
    // overwritten.
    m.privacyPolicyUrl = PrivacyUrl(m.privacyPolicyUrl);
  });
}

// Passes the builder as a function; nothing is built by this line itself.
void RegisterMainMenuScene(SceneManager& scenes) { scenes.Register(kMainMenuScene, BuildMainMenu); }

}  // namespace rubble
