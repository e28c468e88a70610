/*
 * Builds the session object and the whole screen of a gameplay scene and returns handles to them.
 * The visible objects are made first; the session components come after them and are given handles
 * to the bar, texts, panels and buttons they work on. Control runs back by name: a button is bound
 * to the session with a component name and an operation string, before that component has been
 * added. Later siblings are drawn over earlier ones, so the order of the blocks decides what
 * covers what. Attacks and locks are numbered separately, and the two indices must not be mixed.
 */
#include "game/scenes/gameplay/gameplay_hud.h"

#include <string>

#include "game/core/attack_type.h"
#include "game/core/coin_popups.h"
#include "game/core/game_play_manager.h"
#include "game/core/game_play_references.h"
#include "game/core/game_text.h"
#include "game/core/gameplay_settings.h"
#include "game/core/lock_attacks.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/sound_controller.h"
#include "game/core/spawn_buildings.h"
#include "game/core/timer.h"
#include "game/frontend/game_pictures.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/gameplay/gameplay_panels.h"
#include "game/scenes/gameplay/hud_moments.h"
#include "game/scenes/gameplay/panel_toggle.h"
#include "game/scenes/gameplay/win_celebration.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icon.h"
#include "platform/ui/image.h"
#include "platform/ui/number_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

const Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};
const Color kBar{0.95f, 0.55f, 0.1f, 1};
const Color kButton = ui_kit::kButton;
const Color kLock = ui_kit::kLocked;
const Color kGold = ui_kit::kGold;
/// Over the game under a panel or a pop-up: what is there can be seen, not pressed.
const Color kUnderPopUp{0, 0, 0, 0.6f};

// The kit's vocabulary, with the HUD's own panels: translucent, so the game shows dimmed under them.
class UiBuilder : public ui_kit::Kit {
 public:
  // Passes the engine on to the kit; the builder has no state of its own, so one instance serves
  // the whole HUD.
  explicit UiBuilder(Engine& e) : Kit(e) {}

  // The text is stretched over its parent rather than given a size, so it follows whatever size
  // the button has.
  Text& LabelChild(SceneObject& parent, const std::string& name, const std::string& s, float size) {
    return Heading(Stretched(name, parent), s, size);
  }
  // The target is named by strings, so the compiler checks neither the component nor the
  // operation: both have to match the names registered for reflection. Most targets here are
  // components of the session, which are added only after the buttons are bound.
  Button& Press(SceneObject& o, SceneObject& target, const char* component, const std::string& op) {
    Button& b = o.AddComponent<Button>();
    b.Bind(target, component, op);
    return b;
  }
  /// A labelled raised button with the icon its name calls for.
  SceneObject& HudButton(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, const std::string& label,
                         SceneObject& target, const char* component, const std::string& op) {
    SceneObject& b = Element(name, parent, anchor, size);
    Face(b, kButton);
    Press(b, target, component, op);
    LabelChild(b, "Label", label, 48);
    // The icon needs room beside the text, so a button gets one only when it is at least 2.4 times
    // as wide as it is high. At a height of 110 the limit is 264: the 300 wide buy and cancel
    // buttons pass, the 260 wide OK of the result pop-ups does not.
    if (const std::string icon = ui_kit::IconFor(name); !icon.empty() && size.x >= size.y * 2.4f) AddIcon(b, icon);
    return b;
  }
  /// A hidden full-screen modal panel with a title; the game under it shows dimmed.
  SceneObject& Panel(const std::string& name, SceneObject& parent, const std::string& title) {
    return Kit::Panel(name, parent, title, kPanel, kUnderPopUp);
  }
};

// Gives each sound an object and a source of its own under the parent, so that clip, loop and
// volume are set per sound. Without the last two arguments it is a one-shot at full volume.
SoundSource& Source(Engine& engine, SceneObject& parent, const char* name, const SoundClipRef& clip, bool loop = false,
                    float volume = 1.0f) {
  SceneObject& o = engine.CreateObject(name, &parent);
  SoundSource& s = o.AddComponent<SoundSource>();
  s.clip = clip;
  s.loop = loop;
  s.volume = volume;
  return s;
}

}  // namespace

// Order matters throughout: the session comes first because the buttons bind to it, then the
// widgets from back to front, then the components that take handles to those widgets, and last the
// extra panels, which work from the filled result.
GameplayHud BuildGameplayHud(Engine& engine, const HudOptions& options) {
  GameplayHud hud;
  UiBuilder ui(engine);
  const GameplaySettings& settings = GameplaySettings::Shared();
  // One list serves both the price tags on the locks and LockAttacks, so what the player reads and
  // what the component works with cannot differ.
  const std::vector<int>& prices = options.attackPrices.empty() ? settings.attackPrices : options.attackPrices;
  const ProceduralSounds& clips = ProceduralSounds::Shared();

  // Empty until the end of the function, but needed now as the target of the attack, lock and
  // pop-up buttons.
  SceneObject& session = engine.CreateObject("Gameplay");
  hud.session = session;

  // ---- sounds ----
  SceneObject& sounds = engine.CreateObject("Sounds", &session);
  // The music starts silent: the fade in brings it up when the music switch is on.
  SoundSource& music = Source(engine, sounds, "Music", clips.gameplayMusic, true, 0.0f);
  // The same clip also feeds the select sound below, through a separate source: this one goes to
  // SoundController and ManageCoins, the other to AttackType.
  SoundSource& click = Source(engine, sounds, "ButtonClick", clips.click);
  SoundSource& win = Source(engine, sounds, "LevelCompleteSound", clips.winJingle);
  SoundSource& fail = Source(engine, sounds, "LevelFailedSound", clips.failJingle);
  SoundSource& collect = Source(engine, sounds, "CollectSound", clips.collect);
  SoundSource& select = Source(engine, sounds, "SelectAttackSound", clips.click);

  // ---- mini map: a canvas of its own so that the failure can switch it off ----
  SceneObject& miniMapRoot = engine.CreateObject("MiniMap");
  Canvas& miniMap = miniMapRoot.AddComponent<Canvas>();
  hud.miniMap = miniMap;
  // Anchors run from 0, 0 at the top left to 1, 1 at the bottom right, and offsets grow rightwards
  // and downwards from there. The clock takes 20 to 100 from the top edge, so the map starting at
  // 130 stays clear of it.
  ui.Fill(ui.Element("Frame", miniMapRoot, {0, 0}, {280, 280}, {24, 130}), Color{0.1f, 0.2f, 0.1f, 0.7f});

  // ---- screen ----
  SceneObject& canvasRoot = engine.CreateObject("Canvas");
  // The order is set explicitly because the mini map is a separate canvas: sibling order settles
  // what covers what only within one canvas.
  canvasRoot.AddComponent<Canvas>().sortOrder = 1;
  hud.canvas = canvasRoot;

  SceneObject& top = ui.Element("TopBar", canvasRoot, {0.5f, 0}, {900, 90}, {0, 20});
  ui.Fill(ui.Element("ProgressBack", top, {0, 0.5f}, {700, 40}), Color{0, 0, 0, 0.6f}).style = ui_kit::BarStyle();
  // The back, the bar and the flash share the same anchor and the same 700 by 40 size; change one
  // and the others have to follow, or they no longer lie on top of each other. With 170 for the
  // percentage at the right end, the 900 wide top bar leaves a gap of 30 between them.
  SceneObject& barObject = ui.Element("ProgressBar", top, {0, 0.5f}, {700, 40});
  Image& bar = ui.Fill(barObject, kBar);
  bar.style = ui_kit::BarStyle();
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  // The fill starts empty to agree with the "0 %" beside it; SpawnBuildings gets both the bar and
  // the text below.
  bar.SetFillAmount(0);
  hud.progressBar = bar;
  // Each step of the bar flashes white over what is filled.
  Image& flash = ui.Fill(ui.Element("ProgressFlash", top, {0, 0.5f}, {700, 40}), Color{1, 1, 0.9f, 0});
  flash.raycastTarget = false;
  barObject.AddConfigured<ProgressFlash>([&](ProgressFlash& p) {
    p.bar = bar;
    p.flash = flash;
  });
  hud.percText = ui.Heading(ui.Element("PercText", top, {1, 0.5f}, {170, 60}), "0 %", 40, TextAlign::MiddleRight);

  // The clock: a timer glyph before the countdown's digits.
  SceneObject& clockIcon = ui.Element("TimeIcon", canvasRoot, {0, 0}, {64, 80}, {28, 20});
  clockIcon.AddComponent<Icon>().name = "timer";
  hud.timeText = ui.Heading(ui.Element("TimeText", canvasRoot, {0, 0}, {220, 80}, {96, 20}), "00:00", 56, TextAlign::MiddleLeft);

  SceneObject& coinBox = ui.Element("Coins", canvasRoot, {1, 0}, {360, 80}, {-40, 20});
  SceneObject& coinIcon = ui.Element("CoinIcon", coinBox, {0, 0.5f}, {64, 64});
  Image& coinFace = ui.Fill(coinIcon, kGold);
  // Half of the 64 edge, which rounds the square into a circle.
  coinFace.style.cornerRadius = 32;
  game_pictures::Show(coinFace, game_pictures::Coin());
  Animator& coinAnim = coinIcon.AddConfigured<Animator>([](Animator& a) {
    a.clips.push_back(AnimationClip{"Count", AnimationMotion::Pulse, 0.25f, true, 0.15f, {}});
    a.defaultClip = "Count";
  });
  // The pulse is the default clip, so the animator is switched off here to keep the coin still at
  // the start; ManageCoins receives it as coinAnim.
  coinAnim.SetEnabled(false);
  hud.coinsText = ui.Heading(ui.Element("CoinsText", coinBox, {1, 0.5f}, {280, 70}), std::to_string(PlayerStore::GetCoins()),
                           48, TextAlign::MiddleRight);

  // Attack bar: one select button per attack, the lock (when it has one) on top of it.
  const int attackCount = static_cast<int>(options.attackNames.size());
  // Up to nine buttons at full width; more share the screen's width so none falls off it.
  const float pitch = attackCount > 9 ? 1880.0f / static_cast<float>(attackCount) : 200.0f;
  // Leaves 20 between neighbours. Eight attacks give a pitch of 200, buttons 180 wide and a bar of
  // 1600; twelve give a pitch of about 156.7, buttons of about 136.7 and a bar of 1880.
  const float buttonWidth = pitch - 20.0f;
  SceneObject& attackBar = ui.Element("AttackBar", canvasRoot, {0.5f, 1}, {static_cast<float>(attackCount) * pitch, 170}, {0, -20});
  // Parent of the placeholders only; launchers passed in by the caller stay where they are.
  SceneObject& launcherRoot = engine.CreateObject("Launchers");
  // Every turn adds exactly one entry to the attack buttons, the controls and the launchers, so
  // the attack index is valid in all three lists.
  for (int i = 0; i < attackCount; ++i) {
    // The middle of the attack's slot, from which half the button's width is taken to get its left
    // edge: at a pitch of 200, button 0 starts at 10 and button 1 at 210.
    const float x = (static_cast<float>(i) + 0.5f) * pitch;
    SceneObject& button = ui.Element("Attack" + std::to_string(i), attackBar, {0, 0.5f}, {buttonWidth, 150}, {x - buttonWidth * 0.5f, 0});
    ui.Face(button, kButton);
    // The attack index is part of the operation's name: the fourth button calls
    // "SelectAttackType3".
    ui.Press(button, session, "AttackType", "SelectAttackType" + std::to_string(i));
    const std::string& attackName = options.attackNames[static_cast<std::size_t>(i)];
    // The unit itself above its name.
    Image& picture = ui.Fill(ui.Element("Picture", button, {0.5f, 0}, {110, 110}, {0, 2}), Color::White());
    game_pictures::Show(picture, game_pictures::Attack(attackName));
    picture.raycastTarget = false;
    SceneObject& selected = ui.Stretched("Selected", button);
    Image& glow = ui.Fill(selected, Color{1, 1, 1, 0.25f});
    // The glow covers the whole button and lies over it, so it would take the taps meant for the
    // button if it were a raycast target.
    glow.raycastTarget = false;
    glow.style.cornerRadius = ui_kit::ButtonStyle().cornerRadius;
    selected.SetActive(false);
    ui.Label(ui.Element("Label", button, {0.5f, 1}, {buttonWidth, 44}, {0, -2}), attackName, 30);
    hud.attackButtons.emplace_back(button);
    // The overlay, not the button, is what AttackType gets as its attackTypes entry.
    hud.attackControls.emplace_back(selected);

    Handle<SceneObject> launcher;
    if (static_cast<std::size_t>(i) < options.launchers.size()) launcher = options.launchers[static_cast<std::size_t>(i)];
    if (!launcher) {
      SceneObject& placeholder = engine.CreateObject("Launcher" + std::to_string(i), &launcherRoot);
      placeholder.SetActive(false);
      launcher = placeholder;
    }
    hud.launchers.push_back(launcher);
  }
  // Here n counts locks while covered counts attacks. By default lock 0 covers attack 1, so the
  // "Missile" button calls "AttackSelected0" and shows the first price, and attack 0 has no lock.
  for (std::size_t n = 0; n < options.lockCovers.size(); ++n) {
    const int covered = options.lockCovers[n];
    if (covered < 0 || covered >= attackCount) continue;
    // The range check above makes the index valid, and the button was made in the loop before, so
    // the handle can be dereferenced directly.
    SceneObject& button = *hud.attackButtons[static_cast<std::size_t>(covered)].Get();
    // The lock takes every tap on the button; it darkens all but the name along the bottom.
    SceneObject& lock = ui.Stretched("Lock", button);
    Image& lockFace = ui.Fill(lock, Color{0, 0, 0, 0.35f});
    lockFace.style = ui_kit::ButtonStyle();
    lockFace.style.shadowSize = 0;  // the attack button under it casts the shadow
    ui.Press(lock, session, "LockAttacks", "AttackSelected" + std::to_string(n));
    // A lock beyond the end of the price list shows 0.
    const int price = n < prices.size() ? prices[n] : 0;
    // The height of 104 is what the name leaves free: the button is 150 high and its label takes
    // 44, ending 2 above the bottom edge, so it begins at 104, just where the cover stops.
    SceneObject& cover = ui.Element("Cover", lock, {0.5f, 0}, {buttonWidth, 104});
    Image& coverFace = ui.Fill(cover, kLock);
    coverFace.raycastTarget = false;
    coverFace.style.cornerRadius = ui_kit::ButtonStyle().cornerRadius;
    // The locked unit shows dimmed, its price on a tag with the coin.
    Image& dimmed = ui.Fill(ui.Element("Picture", cover, {0.5f, 0}, {84, 84}, {0, 2}), Color::White());
    game_pictures::Show(dimmed, game_pictures::Attack(options.attackNames[static_cast<std::size_t>(covered)]));
    dimmed.color = Color{0.5f, 0.5f, 0.55f, 0.75f};
    dimmed.raycastTarget = false;
    SceneObject& padlock = ui.Element("LockIcon", cover, {1, 0}, {44, 44}, {-6, 6});
    Icon& padlockIcon = padlock.AddComponent<Icon>();
    padlockIcon.name = "lock";
    padlockIcon.color = Color{0.8f, 0.8f, 0.8f, 1};
    SceneObject& tag = ui.Element("PriceTag", cover, {0.5f, 1}, {buttonWidth - 16, 46}, {0, -4});
    Image& tagFace = ui.Fill(tag, Color{0, 0, 0, 0.6f});
    tagFace.raycastTarget = false;
    // Half of the tag's height of 46, for fully rounded ends.
    tagFace.style.cornerRadius = 23;
    game_pictures::Show(ui.Fill(ui.Element("Coin", tag, {0, 0.5f}, {38, 38}, {6, 0}), kGold), game_pictures::Coin());
    // The width keeps the number off the coin. On a 180 wide button the tag is 164 wide and the
    // coin ends at 44; the number's field is 110 wide and ends 6 before the right edge, so it
    // starts at 48.
    ui.Heading(ui.Element("Price", tag, {1, 0.5f}, {buttonWidth - 70, 46}, {-6, 0}), GroupedNumber(price), 36).color = kGold;
    hud.lockButtons.emplace_back(lock);
  }

  // The level's banner as it opens, over the city and under the panels.
  SceneObject& banner = ui.Element("LevelBanner", canvasRoot, {0.5f, 0.3f}, {1000, 230});
  // The banner lies over the city, so it lets taps through to what is behind it.
  ui.Fill(banner, Color{0, 0, 0, 0.55f}).raycastTarget = false;
  Text& bannerTitle = ui.Heading(ui.Element("Title", banner, {0.5f, 0}, {960, 130}, {0, 10}), "", 110);
  bannerTitle.color = kGold;
  Text& bannerCity = ui.Label(ui.Element("City", banner, {0.5f, 1}, {960, 80}, {0, -12}), "", 60);
  banner.AddConfigured<LevelBanner>([&](LevelBanner& b) {
    b.title = bannerTitle;
    b.city = bannerCity;
  });

  // Coins earned rise from the hit and fly to the counter, over the HUD and under its panels.
  SceneObject& popupLayer = ui.Stretched("CoinPopups", canvasRoot);
  popupLayer.AddConfigured<CoinPopups>([&](CoinPopups& p) {
    p.layer = popupLayer;
    p.counter = coinIcon;
  });

  // Shown by the countdown at zero, before the failure panel.
  SceneObject& timeUp = ui.Element("TimeUp", canvasRoot, {0.5f, 0.4f}, {800, 160});
  ui.Heading(timeUp, "TIME UP", 120);
  timeUp.SetActive(false);
  hud.timeUp = timeUp;

  // At the middle of the right edge: the bottom centre holds the attack types over the attack
  // bar, the corners the vehicles' stick, fire and exit buttons, the top the clock and coins.
  SceneObject& okButton = ui.Element("OkButton", canvasRoot, {1, 0.5f}, {200, 90}, {-40, -60});
  ui.Face(okButton, kButton);
  // The button is its own target, so it needs the toggle on itself for "Hide" to act on; no
  // session component is involved.
  okButton.AddComponent<PanelToggle>();
  ui.Press(okButton, okButton, "PanelToggle", "Hide");
  ui.LabelChild(okButton, "Label", "OK", 48);

  hud.okButton = okButton;

  // End-of-level panels and the loading screens the buttons lead to.
  SceneObject& levelComplete = ui.Panel("LevelComplete", canvasRoot, "LEVEL COMPLETE");
  SceneObject& rewardLine = ui.Element("RewardText", levelComplete, {0.5f, 0.5f}, {800, 120});
  hud.rewardText = ui.Heading(rewardLine, "0", 88);
  game_pictures::Show(ui.Fill(ui.Element("Coin", rewardLine, {0.5f, 0.5f}, {84, 84}, {-190, 0}), kGold), game_pictures::Coin());
  // The stars the win earned, between the title and the reward; the middle one larger.
  SceneObject& starRow = ui.Element("Stars", levelComplete, {0.5f, 0.5f}, {300, 90}, {0, -104});
  std::vector<Handle<Image>> winStars;
  for (int k = 0; k < 3; ++k) {
    const float edge = k == 1 ? 88.0f : 74.0f;
    // The stars sit at -96, 0 and 96 across the row. With edges of 74, 88 and 74 that leaves 15
    // between neighbours, and the middle one is raised by 4 while the outer ones are lowered by 6.
    Image& star = ui.Fill(ui.Element("Star" + std::to_string(k + 1), starRow, {0.5f, 0.5f}, {edge, edge},
                                     {96.0f * static_cast<float>(k - 1), k == 1 ? -4.0f : 6.0f}),
                          Color::White());
    star.raycastTarget = false;
    winStars.emplace_back(star);
  }
  // Made after the reward line and the stars, so it is drawn over them.
  SceneObject& confetti = ui.Stretched("Confetti", levelComplete);
  levelComplete.AddConfigured<WinCelebration>([&](WinCelebration& w) {
    w.stars = winStars;
    w.reward = rewardLine;
    w.confettiLayer = confetti;
  });
  hud.levelComplete = levelComplete;
  hud.lastLevelComplete = ui.Panel("LastLevelComplete", canvasRoot, "ALL LEVELS COMPLETE");
  hud.levelFailed = ui.Panel("LevelFailed", canvasRoot, "LEVEL FAILED");
  // This panel and the five after it have no field in GameplayHud; they are reached through
  // GamePlayReferences, and two of them through ManageCoins as well.
  SceneObject& pausePanel = ui.Panel("PausePanel", canvasRoot, "PAUSED");
  SceneObject& watchAd = ui.Panel("WatchAd", canvasRoot, "WATCH A VIDEO TO DOUBLE YOUR REWARD?");
  SceneObject& noInternet = ui.Panel("NoInternet", canvasRoot, "NO INTERNET CONNECTION");
  SceneObject& menuLoad = ui.Panel("MenuLoadScreen", canvasRoot, "LOADING");
  SceneObject& restartLoad = ui.Panel("RestartLoadScreen", canvasRoot, "LOADING");
  SceneObject& nextLoad = ui.Panel("NextLevelLoadScreen", canvasRoot, "LOADING");

  // Purchase pop-ups, drawn over everything else.
  SceneObject& purchase = ui.Element("PurchasePopUp", canvasRoot, {0.5f, 0.5f}, {1100, 520});
  ui.Card(purchase, ui_kit::kCard);
  // Left empty here; LockAttacks holds the handle and the pop-up is the same one for every lock.
  hud.purchaseText = ui.Label(ui.Element("PurchaseText", purchase, {0.5f, 0.3f}, {1000, 120}), "", 56);
  ui.HudButton("BuyButton", purchase, {0.3f, 0.8f}, {300, 110}, GameText::Get("purchase.buy"), session, "LockAttacks",
               "AttackPurchaseClicked");
  SceneObject& cancel = ui.HudButton("CancelButton", purchase, {0.7f, 0.8f}, {300, 110}, GameText::Get("purchase.cancel"),
                                     session, "LockAttacks", "CancelPurchase");
  ui_kit::Kit::MakeModal(purchase, kUnderPopUp);
  // The button paired with closing is the cancel one, not the one that buys.
  ui_kit::Kit::ClosesWith(purchase, cancel);
  purchase.SetActive(false);
  hud.purchasePopUp = purchase;

  // As large as the purchase pop-up, which stays open beneath them until OK, and opaque: its
  // text never shows through.
  auto resultPopUp = [&](const char* name, const std::string& message) -> SceneObject& {
    SceneObject& p = ui.Element(name, canvasRoot, {0.5f, 0.5f}, {1100, 520});
    ui.Card(p, ui_kit::kCard);
    ui.Label(ui.Element("Message", p, {0.5f, 0.35f}, {1000, 120}), message, 56);
    // Both result pop-ups call the same "Ok" operation, so LockAttacks has a single way out of
    // either result.
    SceneObject& ok = ui.HudButton("OkButton", p, {0.5f, 0.8f}, {260, 110}, GameText::Get("ok"), session, "LockAttacks", "Ok");
    ui_kit::Kit::MakeModal(p, kUnderPopUp);
    ui_kit::Kit::ClosesWith(p, ok);
    p.SetActive(false);
    return p;
  };
  hud.congratsPopUp = resultPopUp("CongratsPopUp", GameText::Get("purchase.unlocked"));
  hud.notEnoughCoins = resultPopUp("NotEnoughCoins", GameText::Get("purchase.notEnoughCoins"));

  // ---- session components (fields set before their creation hooks run) ----
  hud.sound = sounds.AddConfigured<SoundController>([&](SoundController& s) {
    // The first two fields are clips, while GamePlayBGM is the looping source; that source already
    // holds the same clip as mainBGM.
    s.mainBGM = clips.gameplayMusic;
    s.tankBGM = clips.tankMusic;
    s.GamePlayBGM = music;
    s.normalBtnSound = click;
    s.levelCompleteSound = win;
    s.levelFailedSound = fail;
    s.collectSound = collect;
  });
  hud.references = session.AddConfigured<GamePlayReferences>([&](GamePlayReferences& r) {
    r.miniMap = miniMap;
    r.levelComplete = levelComplete;
    r.lastLevelComplete = hud.lastLevelComplete;
    r.levelFailed = hud.levelFailed;
    r.pausePanel = pausePanel;
    r.watchAd = watchAd;
    r.noInternet = noInternet;
    r.menuLoadScreen = menuLoad;
    r.restartLoadScreen = restartLoad;
    r.NextLevelLoadScreen = nextLoad;
    r.totallRewardText = hud.rewardText;
    r.okButton = okButton;
  });
  // Nothing has to be set on this one before its creation hooks run, so the plain AddComponent is
  // enough.
  hud.manager = session.AddComponent<GamePlayManager>();
  hud.spawnBuildings = session.AddConfigured<SpawnBuildings>([&](SpawnBuildings& s) {
    s.posToSpawn = options.spawnPoint;
    s.ObjectToSpawn = options.buildingSet;
    s.barToFill = bar;
    s.percText = hud.percText;
    // Passed on as the caller gave it: the buildings in the set are not counted here, so the
    // number and the template have to be kept in step by whoever fills the options.
    s.totallBuildings = options.totallBuildings;
  });
  hud.timer = session.AddConfigured<Timer>([&](Timer& t) {
    t.timeText = hud.timeText;
    // This field gets the "TIME UP" text, not the LevelFailed panel, which goes to
    // GamePlayReferences.
    t.levelFailed = timeUp;
    // Zero counts as a given value and is used as it is; only a negative one, such as the default
    // -1, looks up the countdown for the player's current level.
    t.levelSeconds = options.countdownSeconds >= 0 ? options.countdownSeconds
                                                   : settings.CountdownFor(PlayerStore::GetCurrentLevelNumber());
    t.startWithLevel = options.startCountdown;
  });
  hud.coins = session.AddConfigured<ManageCoins>([&](ManageCoins& m) {
    m.coinsText = hud.coinsText;
    m.watchAd = watchAd;
    m.noInternet = noInternet;
    m.normalButtonSound = click;
    m.coinAnim = coinAnim;
  });
  hud.attackType = session.AddConfigured<AttackType>([&](AttackType& a) {
    // These lists share the attack index, whereas the lock buttons and prices given to LockAttacks
    // below go by lock.
    a.attackTypes = hud.attackControls;
    a.attackLaunchers = hud.launchers;
    a.selectAttackSound = select;
  });
  hud.lockAttacks = session.AddConfigured<LockAttacks>([&](LockAttacks& l) {
    l.lockButtons = hud.lockButtons;
    l.attackPrice = prices;
    l.purchasePopUp = purchase;
    l.purchaseText = hud.purchaseText;
    l.congratsPopUp = hud.congratsPopUp;
    l.notEnoughCoins = hud.notEnoughCoins;
  });
  // Comes last because it is given only the engine and the HUD: the session components and panels
  // have to be in place for it to find them through those handles.
  AddGameplayPanels(engine, hud);
  return hud;
}

// The strings are what buttons and automation refer to. The OK button above binds to "PanelToggle"
// and "Hide", so renaming either here means changing that call as well.
void RegisterGameplayHudTypes() {
  Reflection::Register<PanelToggle>("PanelToggle").Op("Show", &PanelToggle::Show).Op("Hide", &PanelToggle::Hide);
  Reflection::Register<LevelBanner>("LevelBanner").Field("title", &LevelBanner::title).Field("city", &LevelBanner::city);
  Reflection::Register<ProgressFlash>("ProgressFlash").Field("bar", &ProgressFlash::bar).Field("flash", &ProgressFlash::flash);
  Reflection::Register<WinCelebration>("WinCelebration")
      .Field("stars", &WinCelebration::stars)
      .Field("reward", &WinCelebration::reward)
      .Field("confettiLayer", &WinCelebration::confettiLayer);
}

}  // namespace rubble
