#include "game/scenes/gameplay/gameplay_panels.h"

#include <string>

#include "game/core/game_play_btns.h"
#include "game/core/game_play_references.h"
#include "game/core/manage_coins.h"
#include "game/core/timer.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/gameplay/first_shot_hints.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;

constexpr const char* kBtns = "GamePlayBtns";
const Vec2 kWide{360, 120};
/// Reference units from the top of the screen to the progress bar (under the banner's strip).
constexpr float kTopBarY = 110;

// A row of buttons along the lower part of a full-screen panel, centred.
struct Row {
  Kit& kit;
  SceneObject& panel;
  SceneObject& session;
  float y;
  int count;
  int next = 0;
  SceneObject& Add(const std::string& name, const std::string& label, const std::string& op, Color color = ui_kit::kButton) {
    const float gap = 420;
    const float x = (static_cast<float>(next++) - (static_cast<float>(count) - 1) * 0.5f) * gap;
    return kit.ButtonAt(name, panel, {0.5f, y}, kWide, {x, 0}, label, session, kBtns, op, color);
  }
};

// An invisible layer under a smaller pop-up that takes every tap beside it.
void BlockBeneath(Kit& kit, SceneObject* popUp) {
  if (!popUp) return;
  SceneObject& blocker = kit.Element("Blocker", *popUp, {0.5f, 0.5f}, {20000, 20000});
  kit.Fill(blocker, Color{0, 0, 0, 0});
  blocker.SetSiblingIndex(0);
}

void MakeOpaque(SceneObject* panel) {
  if (!panel) return;
  if (Image* i = panel->GetComponent<Image>()) i->color.a = 1;
}

}  // namespace

void AddGameplayPanels(Engine& engine, GameplayHud& hud) {
  SceneObject* session = hud.session.Get();
  SceneObject* canvas = hud.canvas.Get();
  GamePlayReferences* refs = hud.references.Get();
  if (!session || !canvas || !refs) return;
  Kit kit(engine);
  // The whole reference layout stays on screen from 4:3 to 21:9 and in portrait.
  if (Canvas* c = canvas->GetComponent<Canvas>()) c->scaleMode = CanvasScaleMode::ShowWhole;

  GamePlayBtns& btns = session->AddComponent<GamePlayBtns>();

  // The progress bar moves below the top-centre strip where the standard banner shows.
  if (SceneObject* top = canvas->FindChild("TopBar"))
    if (RectTransform* r = top->GetComponent<RectTransform>()) r->SetAnchoredPosition({0, kTopBarY});

  // Pause button between the countdown and the progress bar.
  SceneObject& pause = kit.ButtonAt("PauseButton", *canvas, {0, 0}, {100, 80}, {280, 20}, "II", *session, kBtns, "Pause");
  pause.SetSiblingIndex(0);  // under every panel

  if (SceneObject* p = refs->pausePanel.Get()) {
    // Above the bottom-left corner, where the pause's medium-rectangle ad shows.
    Row row{kit, *p, *session, 0.5f, 3};
    Kit::ClosesWith(*p, row.Add("ResumeButton", "RESUME", "Resume", ui_kit::kAccept));
    row.Add("RestartButton", "RESTART", "Restart");
    row.Add("MenuButton", "MENU", "Menu");
  }
  // The result panels end the level: nothing of the HUD shows through them (TIME UP would
  // read as a ghost behind LEVEL FAILED's title).
  for (SceneObject* p : {refs->levelComplete.Get(), refs->lastLevelComplete.Get(), refs->levelFailed.Get()}) MakeOpaque(p);
  if (SceneObject* p = refs->levelComplete.Get()) {
    SceneObject& doubleIt = kit.Element("DoubleReward", *p, {0.5f, 0.62f}, {640, 110});
    kit.Fill(doubleIt, ui_kit::kGold);
    doubleIt.AddComponent<Button>().Bind(*session, kBtns, "WatchAdConfirm", doubleIt);
    kit.Label(kit.Stretched("Label", doubleIt), "x2  WATCH A VIDEO", 46).color = Color{0.15f, 0.1f, 0.02f, 1};
    Row row{kit, *p, *session, 0.8f, 3};
    row.Add("NextButton", "NEXT", "NextLevel", ui_kit::kAccept);
    row.Add("RestartButton", "RESTART", "Restart");
    row.Add("MenuButton", "MENU", "Menu");
  }
  if (SceneObject* p = refs->lastLevelComplete.Get()) {
    Row row{kit, *p, *session, 0.7f, 2};
    row.Add("RestartButton", "RESTART", "Restart");
    row.Add("MenuButton", "MENU", "Menu", ui_kit::kAccept);
  }
  if (SceneObject* p = refs->levelFailed.Get()) {
    Row row{kit, *p, *session, 0.7f, 2};
    row.Add("RestartButton", "RESTART", "Restart", ui_kit::kAccept);
    row.Add("MenuButton", "MENU", "Menu");
  }
  if (SceneObject* p = refs->watchAd.Get()) {
    MakeOpaque(p);
    Row row{kit, *p, *session, 0.62f, 2};
    row.Add("YesButton", "YES", "ShowRewardedAd", ui_kit::kAccept);
    Kit::ClosesWith(*p, row.Add("NoButton", "NO", "NoInternetOk"));
  }
  if (SceneObject* p = refs->noInternet.Get()) {
    MakeOpaque(p);
    Row row{kit, *p, *session, 0.62f, 1};
    Kit::ClosesWith(*p, row.Add("OkButton", "OK", "NoInternetOk", ui_kit::kAccept));
  }

  AddFirstShotHints(engine, hud);

  SceneObject& rate = kit.Dialog("RatePanel", *canvas, "ENJOYING THE GAME? RATE US!", {1100, 520});
  SceneObject& card = *rate.FindChild("Card");
  kit.ButtonAt("RateButton", card, {0.5f, 0.75f}, kWide, {-220, 0}, "RATE", *session, kBtns, "RateUs", ui_kit::kAccept);
  Kit::ClosesWith(rate, kit.ButtonAt("LaterButton", card, {0.5f, 0.75f}, kWide, {220, 0}, "LATER", *session, kBtns, "RateLater"));
  btns.ratePanel = rate;

  // The coin counter's video offer has panels of its own (the double-reward ones belong to
  // the level-complete panel).
  if (ManageCoins* coins = hud.coins.Get()) {
    const auto [offer, none] = kit.CoinsOffer(*canvas, *session, {1, 0}, {-420, 20});
    coins->watchAd = offer;
    coins->noInternet = none;
  }

  BlockBeneath(kit, hud.purchasePopUp.Get());
  BlockBeneath(kit, hud.congratsPopUp.Get());
  BlockBeneath(kit, hud.notEnoughCoins.Get());

  // The countdown does not run while the game asks the player something over the city.
  if (Timer* timer = hud.timer.Get())
    if (ManageCoins* coins = hud.coins.Get())
      for (const Handle<SceneObject>& p :
           {hud.purchasePopUp, hud.congratsPopUp, hud.notEnoughCoins, coins->watchAd, coins->noInternet})
        if (p.Get()) timer->holdWhileShown.push_back(p);

  const std::string here = engine.Scenes().ActiveName();
  if (SceneObject* s = refs->menuLoadScreen.Get()) kit.MakeLoading(*s, "MainMenu", true);
  if (SceneObject* s = refs->restartLoadScreen.Get()) kit.MakeLoading(*s, here, false);
  if (SceneObject* s = refs->NextLevelLoadScreen.Get()) kit.MakeLoading(*s, here, true);
  for (SceneObject* s : {refs->menuLoadScreen.Get(), refs->restartLoadScreen.Get(), refs->NextLevelLoadScreen.Get()}) {
    MakeOpaque(s);
    // The loading pictures say LOADING themselves; the panel's own title would sit on theirs.
    if (SceneObject* title = s ? s->FindChild("Title") : nullptr) title->SetActive(false);
    // Loading screens draw over every panel that led to them.
    if (s) s->SetSiblingIndex(static_cast<int>(canvas->ChildCount()) - 1);
  }
}

}  // namespace rubble
