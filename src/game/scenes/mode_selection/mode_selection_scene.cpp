/*
 * Builds the city picker and, on the same canvas, the level list as a second panel, and fills that
 * list with the player's results. ModeSelection on the session object drives the cities, while
 * LevelSelection and LevelRecords on the panel drive the levels. Position carries meaning
 * throughout: city i is mode i + 1, level n sits at index n - 1, and its stars take three places
 * in a flat list. PlayerStore is the shared state, read for the first look and again by
 * LevelRecords whenever the list opens.
 */
#include "game/scenes/mode_selection/mode_selection_scene.h"

#include <cstdio>
#include <memory>
#include <string>

#include "game/core/game_text.h"
#include "game/core/player_store.h"
#include "game/frontend/game_pictures.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/tutorial.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/gameplay/panel_toggle.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;
constexpr const char* kMode = "ModeSelection";

// What sets one city's card apart: its object name, text keys and colour. The lockText of the
// first entry is not read, because locks are built from the second city on.
struct EnvLook {
  const char* name;
  const char* label;  ///< text keys
  Color color;
  const char* lockText;
};
// The order is fixed by the mode numbers: entry 0 is mode 1. The same index also picks the
// "ModeSelected" operation and the city picture, so entries cannot be reordered alone.
constexpr EnvLook kEnvs[] = {
    {"ToonButton", "cities.toon", {0.95f, 0.6f, 0.25f, 1}, ""},
    {"RobotButton", "cities.robot", {0.35f, 0.55f, 0.8f, 1}, "cities.lockedRobot"},
    {"RealButton", "cities.real", {0.45f, 0.6f, 0.4f, 1}, "cities.lockedReal"},
};

constexpr const char* kList = "LevelSelection";

// "2:07" for 127 seconds.
std::string MinutesSeconds(float seconds) {
  // The cast drops the fraction, so 127.9 still shows as 2:07. Minutes are not split into hours:
  // 3600 seconds give 60:00.
  const int s = static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

}  // namespace

// Shows, whenever the level list opens, the list's city in its title and on every level the
// best the player did there: the most time left on a win, or "not won yet" on an open level.
void LevelRecords::OnEnable() { Refresh(); }

// Rewrites the title, texts and stars from PlayerStore on each call, keeping nothing between
// calls, so it can be repeated freely. It is also registered as an operation that can be called by
// name.
void LevelRecords::Refresh() {
  const int mode = PlayerStore::GetMode();
  const char* scene = ModeSelection::SceneOf(mode);
  // Results are stored under the city's scene name, not the mode number. A mode without a scene
  // falls back to "ToonEnv", and the title below falls back to the first entry in the same way:
  // mode 2 uses index 1, modes 0 or 7 use index 0.
  const std::string city = scene ? scene : "ToonEnv";
  if (Text* t = title.Get())
    t->text = GameText::Format("levels.title", {{"city", GameText::Get(kEnvs[mode >= 1 && mode <= 3 ? mode - 1 : 0].label)}});
  const int open = PlayerStore::GetOpenLevelNumber();
  for (std::size_t i = 0; i < bestTexts.size(); ++i) {
    Text* t = bestTexts[i].Get();
    // A missing text is skipped without shifting the others, since the level comes from the index
    // and not from a running count.
    if (!t) continue;
    const int level = static_cast<int>(i) + 1;
    const float best = PlayerStore::GetBestTimeLeft(city, level);
    // A negative value stands for no recorded win. Zero is a real result, a win with no time left,
    // and shows as 0:00.
    if (best >= 0) t->text = GameText::Format("levels.best", {{"time", MinutesSeconds(best)}});
    else t->text = level <= open ? GameText::Get("levels.notWon") : std::string();
  }
  // Three stars per level in one flat list: index 7 belongs to level 7 / 3 + 1 = 3 and is its
  // second star (7 % 3 = 1). With two earned, places 0 and 1 are filled and place 2 is drawn
  // unearned.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    Image* star = stars[i].Get();
    if (!star) continue;
    const int level = static_cast<int>(i / 3) + 1;
    // A win recorded before stars were kept still earned one.
    int earned = PlayerStore::GetStars(city, level);
    if (earned == 0 && PlayerStore::GetBestTimeLeft(city, level) >= 0) earned = 1;
    game_pictures::Show(*star, game_pictures::Star(static_cast<int>(i % 3) < earned));
    // With nothing earned all three stars are hidden, instead of showing three unearned ones.
    star->Object().SetActive(earned > 0);
  }
}

namespace {

// The level list: a second panel of the screen, opened by its "Levels" button.
void BuildLevelList(Kit& kit, SceneObject& canvas, SoundSource& click, SoundSource& select) {
  // The title is left without text here; LevelRecords writes the city's name into the panel's
  // "Title" child.
  SceneObject& panel = kit.Panel("LevelList", canvas, "");
  SceneObject& view = kit.Element("Scroll", panel, {0.5f, 0.5f}, {1560, 320});  // within ui_kit::kNarrowWidth
  kit.Fill(view, Color{0, 0, 0, 0.25f});
  // Room for ten cards: the tenth starts at 40 + 2700 = 2740 and ends at 3000, leaving the same
  // margin of 40 as on the left. The 10 is written out, so a change to LevelSelection::kLevels
  // needs a change here.
  SceneObject& content = kit.Element("Content", view, {0, 0.5f}, {10 * 300.0f + 40, 300}, {0, 0});
  ScrollView& scroll = view.AddConfigured<ScrollView>([&](ScrollView& sv) {
    sv.content = content;
    sv.horizontal = true;
    sv.vertical = false;
  });
  Animator& intro = content.AddConfigured<Animator>([](Animator& a) {
    a.clips.push_back(AnimationClip{"Intro", AnimationMotion::Pulse, 0.6f, true, 0.06f, {}});
    a.defaultClip = "Intro";
  });

  // Read once while the scene is built, for the cards' tint and the first state of the video
  // offers.
  const int open = PlayerStore::GetOpenLevelNumber();
  const int mode = PlayerStore::GetMode();
  // The cards wear their city's colour.
  const Color cityTint = Color::Lerp(ui_kit::kButton, kEnvs[mode >= 1 && mode <= 3 ? mode - 1 : 0].color, 0.55f);
  std::vector<Handle<Button>> levels;
  std::vector<Handle<Text>> bests;
  std::vector<Handle<Image>> stars;
  for (int n = 1; n <= LevelSelection::kLevels; ++n) {
    SceneObject& b = kit.Element("Level" + std::to_string(n), content, {0, 0.5f}, {260, 260},
                                 {40.0f + 300.0f * static_cast<float>(n - 1), 0});
    kit.Face(b, cityTint);
    Button& button = b.AddComponent<Button>();
    // One press is bound to two operations, the choice of this level and then the video offer. The
    // level number is part of the operation's name, so LevelSelection needs one operation per
    // level.
    button.Bind(panel, kList, "LevelSelected" + std::to_string(n));
    button.Bind(panel, kList, "OfferVideo");
    // Children in this order: label, lock, the two pictures of the video offer, the best result.
    kit.Heading(kit.Stretched("Label", b), std::to_string(n), 110);
    SceneObject& lock = kit.Stretched("Lock", b);
    Image& shade = kit.Fill(lock, Color{0, 0, 0, 0.65f});
    // The shade lets the press through to the button, so a locked level can still lead to the
    // video offer.
    shade.raycastTarget = false;
    shade.style.cornerRadius = ui_kit::ButtonStyle().cornerRadius;
    // Along the top edge, clear of the level number in the middle and the video offer below.
    kit.Label(kit.Element("Text", lock, {0.5f, 0}, {250, 50}, {0, 12}), GameText::Get("levels.locked"), 40).color = ui_kit::kGold;
    lock.SetActive(false);
    SceneObject& videoIcon = kit.Element("VideoIcon", b, {0.5f, 1}, {200, 60}, {0, -14});
    Image& videoBack = kit.Fill(videoIcon, Color{0.85f, 0.2f, 0.2f, 1});
    videoBack.raycastTarget = false;
    videoBack.style.cornerRadius = 30;
    SceneObject& videoText = kit.Element("VideoText", b, {0.5f, 1}, {200, 60}, {0, -14});
    kit.Label(videoText, GameText::Get("levels.video"), 34);
    // With level 4 open, cards 1 to 4 start without the offer and cards from 5 on show it.
    const bool offer = n > open;
    videoIcon.SetActive(offer);
    videoText.SetActive(offer);
    // Shares its place with the lock's caption. The two keep apart because LevelRecords blanks
    // this text on levels that are not open, unless a win is recorded there.
    Text& best = kit.Label(kit.Element("Best", b, {0.5f, 0}, {250, 50}, {0, 12}), "", 28);
    best.color = ui_kit::kGold;
    best.raycastTarget = false;
    // The stars of the best win, along the bottom edge (where a won level has no video offer).
    SceneObject& row = kit.Element("Stars", b, {0.5f, 1}, {210, 70}, {0, -4});
    for (int k = 0; k < 3; ++k) {
      // The middle star is 70 wide, the outer ones 60. They span 5 to 65, 72 to 142 and 149 to 209
      // in the row of 210, which keeps even gaps of 7, and the middle one is raised by 6.
      Image& star = kit.Fill(kit.Element("Star" + std::to_string(k + 1), row, {0, 0.5f}, {k == 1 ? 70.0f : 60.0f, k == 1 ? 70.0f : 60.0f},
                                         {static_cast<float>(k) * 72.0f + (k == 1 ? 0.0f : 5.0f), k == 1 ? -6.0f : 0.0f}),
                             Color::White());
      star.raycastTarget = false;
      // Hidden until LevelRecords finds a result for the level.
      star.Object().SetActive(false);
      stars.emplace_back(star);
    }
    // Each list grows by one level per pass (stars by three), and LevelRecords works out the level
    // from these positions.
    levels.emplace_back(button);
    bests.emplace_back(best);
  }

  Kit::ClosesWith(panel, kit.ButtonAt("BackButton", panel, {0, 1}, {300, 110}, {480, -60}, GameText::Get("levels.back"), panel,
                                      kList, "BackBtn"));
  SceneObject& next = kit.ButtonAt("NextButton", panel, {1, 1}, {340, 120}, {-60, -60}, GameText::Get("levels.play"), panel, kList, "NextBtn",
                                   ui_kit::kAccept);
  next.AddConfigured<Animator>([](Animator& a) {
    a.clips.push_back(AnimationClip{"Pulse", AnimationMotion::Pulse, 0.8f, true, 0.08f, {}});
    a.defaultClip = "Pulse";
  });

  // Both dialogs are children of the panel, so hiding the level list hides them as well. Their
  // closing buttons share the operation CloseOffer.
  SceneObject& watch = kit.Dialog("WatchAd", panel, GameText::Get("levels.watchVideo"), {1100, 480});
  SceneObject& watchCard = *watch.FindChild("Card");
  kit.ButtonAt("YesButton", watchCard, {0.5f, 0.75f}, {320, 110}, {-200, 0}, GameText::Get("levels.yes"), panel, kList, "ShowRewardedAd",
               ui_kit::kAccept);
  Kit::ClosesWith(watch, kit.ButtonAt("NoButton", watchCard, {0.5f, 0.75f}, {320, 110}, {200, 0}, GameText::Get("levels.no"), panel,
                                      kList, "CloseOffer"));
  SceneObject& noInternet = kit.Dialog("NoInternet", panel, GameText::Get("levels.noInternet"), {1000, 420});
  Kit::ClosesWith(noInternet, kit.ButtonAt("OkButton", *noInternet.FindChild("Card"), {0.5f, 0.75f}, {300, 110}, {}, GameText::Get("ok"),
                                           panel, kList, "CloseOffer", ui_kit::kAccept));
  // The same "ToonEnv" fallback as in LevelRecords::Refresh, so the list and the city that gets
  // loaded agree for a mode without a scene.
  const char* city = ModeSelection::SceneOf(PlayerStore::GetMode());
  LoadingScreen& load = kit.Loading("LoadingScreen", panel, city ? city : "ToonEnv", true);

  // The buttons above already name this component in their bindings, so it has to sit on the panel
  // itself and not on the session.
  panel.AddConfigured<LevelSelection>([&](LevelSelection& l) {
    l.Levels = levels;
    l.scrollRect = scroll;
    l.animator = intro;
    l.loadingScreen = load;
    l.NoInternet = noInternet;
    l.WatchAd = watch;
    l.nextButton = next.GetComponent<Button>();
    l.LevelSelectSound = select;
    l.normalButtonSound = click;
  });
  panel.AddConfigured<LevelRecords>([&](LevelRecords& r) {
    r.title = panel.FindChild("Title")->GetComponent<Text>();
    r.bestTexts = bests;
    r.stars = stars;
  });
}

}  // namespace

// The city picker is built first and the level list last, since the list is opened by a button of
// this screen and shares its two sound sources.
void BuildModeSelection(Engine& engine) {
  Kit kit(engine);
  const ProceduralSounds& clips = ProceduralSounds::Shared();
  SceneObject& session = engine.CreateObject("EnvSelection");
  SceneObject& sounds = engine.CreateObject("Sounds", &session);
  SoundSource& click = sounds.AddComponent<SoundSource>();
  click.clip = clips.click;
  SceneObject& selectObject = engine.CreateObject("SelectSound", &sounds);
  SoundSource& select = selectObject.AddComponent<SoundSource>();
  // Both sources play the same clip, but stay separate so that ModeSelection and LevelSelection
  // can address pressing and selecting individually.
  select.clip = clips.click;

  SceneObject& canvas = kit.Canvas("Canvas", 0);
  kit.Fill(kit.Stretched("Background", canvas), Color{0.1f, 0.14f, 0.22f, 1}).raycastTarget = false;
  kit.Heading(kit.Element("Title", canvas, {0.5f, 0}, {1400, 120}, {0, 130}), GameText::Get("cities.title"), 96);

  std::vector<Handle<Image>> buttons;
  std::vector<Handle<SceneObject>> locks;
  for (int i = 0; i < 3; ++i) {
    const EnvLook& env = kEnvs[i];
    // The cards stand at -560, 0 and 560; at 480 wide that leaves 80 between them.
    SceneObject& b = kit.Element(env.name, canvas, {0.5f, 0.5f}, {480, 380}, {(static_cast<float>(i) - 1) * 560, 0});
    Image& image = kit.Fill(b, env.color);
    b.AddComponent<Button>().Bind(session, kMode, "ModeSelected" + std::to_string(i + 1));
    // The city itself, in its own kit and style, on a sky of the card's colour.
    SceneObject& picture = kit.Element("Picture", b, {0.5f, 0.4f}, {400, 220});
    kit.Fill(picture, Color::Lerp(env.color, Color{0.75f, 0.88f, 1.0f, 1}, 0.55f)).raycastTarget = false;
    Image& city = kit.Fill(kit.Stretched("City", picture), Color::White());
    game_pictures::Show(city, game_pictures::City(i + 1));
    city.raycastTarget = false;
    kit.Label(kit.Element("Label", b, {0.5f, 1}, {460, 90}, {0, -20}), GameText::Get(env.label), 52);
    buttons.emplace_back(image);
    if (i > 0) {
      // The lock shows over the picture but lets the press through: a locked city can be
      // looked at, not entered.
      SceneObject& lock = kit.Stretched("Lock", b);
      kit.Fill(lock, Color{0, 0, 0, 0.6f}).raycastTarget = false;
      kit.Label(kit.Element("Text", lock, {0.5f, 0.4f}, {460, 80}), GameText::Get("cities.locked"), 64).color = ui_kit::kGold;
      // Two lines at most: the level and the city that opens it.
      kit.Label(kit.Element("Hint", lock, {0.5f, 0.62f}, {420, 100}), GameText::Get(env.lockText), 32).wrap = true;
      // The first city has no lock, so this list is one behind the buttons: locks[0] belongs to
      // the second city, mode 2.
      locks.emplace_back(lock);
    }
  }

  kit.ButtonAt("BackButton", canvas, {0, 1}, {300, 110}, {480, -60}, GameText::Get("cities.back"), session, kMode, "BackButton");
  SceneObject& next = kit.ButtonAt("NextButton", canvas, {1, 1}, {340, 120}, {-60, -60}, GameText::Get("cities.next"), session, kMode, "NextButton",
                                   ui_kit::kAccept);
  // A first-time hint: gone once acknowledged (its OK or NEXT); a touch hides it for this visit.
  SceneObject& hint = kit.Element("Hint", canvas, {0.5f, 0}, {1100, 90}, {0, 250});
  kit.Card(hint, Color{1.0f, 0.85f, 0.25f, 0.95f});
  Text& hintText = kit.Label(kit.Element("Text", hint, {0, 0.5f}, {940, 84}, {20, 0}), GameText::Get("cities.hint"), 42,
                             TextAlign::MiddleLeft);
  hintText.color = Color{0.12f, 0.1f, 0.05f, 1};
  // The list has to be filled before the conversion on the next line, which works on these texts.
  hint.AddComponent<TextsToUpperCase>().texts = {Handle<Text>(hintText)};
  hint.GetComponent<TextsToUpperCase>()->ConvertToUpperCase();
  // Sits on the session rather than on the hint, so it stays active when the hint is hidden, and
  // the OK and NEXT buttons both reach it there.
  ShowTutorial& envHint = session.AddConfigured<ShowTutorial>([&](ShowTutorial& t) {
    t.Tutorial = hint;
    t.TutorialName = "EnvTutorial";
  });
  (void)envHint;
  // A different class from ShowTutorial, told apart by name and by place: this one is on the hint
  // object itself.
  hint.AddConfigured<tutorial>([&](tutorial& t) { t.Tutorial = hint; });
  kit.ButtonAt("OkButton", hint, {1, 0.5f}, {110, 76}, {-10, 0}, "OK", session, "ShowTutorial", "TutorialClicked");
  // A second binding on a button that already carries ModeSelection's NextButton operation, so
  // moving on also acknowledges the hint.
  next.GetComponent<Button>()->Bind(session, "ShowTutorial", "TutorialClicked");

  LoadingScreen& load = kit.Loading("LoadingScreen", canvas, "ToonEnv", true);
  // "Levels" beside next opens the level list.
  SceneObject& listOpener = kit.Element("LevelsButton", canvas, {1, 1}, {340, 120}, {-430, -60});
  kit.Face(listOpener, ui_kit::kButton);
  kit.Heading(kit.Stretched("Label", listOpener), GameText::Get("cities.levels"), 50);
  kit.AddIcon(listOpener, ui_kit::IconFor("LevelsButton"));
  // Must come before the next two lines, which look up "LevelList" by name and dereference the
  // result.
  BuildLevelList(kit, canvas, click, select);
  listOpener.AddComponent<Button>().Bind(*canvas.FindChild("LevelList"), "PanelToggle", "Show");
  // The opener's binding names this component just before it is added, so both texts,
  // "PanelToggle" and "Show", have to match it exactly.
  canvas.FindChild("LevelList")->AddComponent<PanelToggle>();

  // Held by a shared pointer, so the material outlives this function for as long as ModeSelection
  // keeps it.
  auto shine = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.9f, 0.5f, 1}});
  // Configured last, once the cards, locks and loading screen exist. Keep in mind that buttons has
  // three entries and envLock two, so their indices differ by one.
  session.AddConfigured<ModeSelection>([&](ModeSelection& m) {
    m.shineMat = shine;
    m.buttons = buttons;
    m.envLock = locks;
    m.nextButton = next.GetComponent<Button>();
    m.loadingScreen = load;
    m.normalButtonSound = click;
    m.selectButtonSound = select;
  });
}

void RegisterModeSelectionScene(SceneManager& scenes) { scenes.Register(kModeSelectionScene, BuildModeSelection); }

// Makes the stars field and the Refresh operation reachable by name; title and bestTexts are set
// directly in code and are not listed.
void RegisterModeSelectionTypes() {
  Reflection::Register<LevelRecords>("LevelRecords")
      .Field("stars", &LevelRecords::stars)
      .Op("Refresh", &LevelRecords::Refresh);
}

}  // namespace rubble
