// One pop-up at a time, played through real taps and the back key: the menu's and the HUD's
// buttons lie under every pop-up and take nothing while one is up, and the back key closes the
// topmost thing (the full-screen ad, then a pop-up, then the pause).
#include "frontend_fixture.h"

#include "game/core/player_store.h"
#include "game/core/timer.h"
#include "game/frontend/tutorial.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/modal.h"

namespace rubble {
namespace {

using test::FrontEndTest;

class PopUpLayer : public FrontEndTest {
 protected:
  void Menu() {
    ServicesConfig config;
    config.ads.consent.initialStatus = ConsentStatus::Obtained;
    Install(config);
    engine.Scenes().Load("MainMenu");
    engine.RunFrames(2, kDt);
    if (Shown("Canvas/DailyRewards")) Key();  // a first start opens the daily rewards
    ASSERT_FALSE(Shown("Canvas/DailyRewards"));
  }
  void Gameplay() {
    ServicesConfig config;
    config.ads.consent.initialStatus = ConsentStatus::Obtained;
    config.placementAds.placement.duration = 2;
    config.frequencyCap = {0, 0, 0};  // the pause's interstitial is part of what is under test
    Install(config);
    engine.Scenes().Load(0);
    engine.RunSeconds(7, kDt);
    PlayerStore::SetCurrentLevelNumber(1);
    // A returning player: the hints before the first shot (which hold the countdown) are done.
    for (int i = 0; i < 4; ++i) SettingsStore::Current().SetInt(TutorialManager::Key(i), 1);
    engine.Scenes().Load("GameplayTest");
    engine.RunFrames(3, kDt);
  }
  void Tap(const std::string& path) { Do({{"cmd", "tap_element"}, {"path", path}}); }
  void Key() { Do({{"cmd", "key"}, {"name", "escape"}}); }
};

TEST_F(PopUpLayer, MenuButtonsUnderSettingsTakeNoTapSoPanelsNeverStack) {
  Menu();
  Tap("Canvas/SettingsButton");
  ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
  for (const char* covered : {"Canvas/FreeCoinsButton", "Canvas/DailyButton", "Canvas/PlayButton", "Canvas/ExitButton"}) {
    SCOPED_TRACE(covered);
    Tap(covered);
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    for (const char* other : {"Canvas/CoinsOffer", "Canvas/DailyRewards", "Canvas/ExitPanel", "Canvas/LoadScreen"})
      EXPECT_FALSE(Shown(other)) << other;
    const Json refused = Automation::Handle({{"cmd", "press_button"}, {"path", covered}});
    EXPECT_FALSE(refused.value("ok", true)) << refused.dump();
  }
  // The back key closes it with the handler of its CLOSE button; the next one asks to quit.
  Key();
  EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
  EXPECT_FALSE(Shown("Canvas/ExitPanel"));
  Key();
  EXPECT_TRUE(Shown("Canvas/ExitPanel"));
  Key();
  EXPECT_FALSE(Shown("Canvas/ExitPanel"));
  EXPECT_FALSE(engine.QuitRequested()) << "back answers NO, never YES";
}

TEST_F(PopUpLayer, CoinOfferAboveTheDailyRewardsIsTheOnlyLiveLayer) {
  Menu();
  Tap("Canvas/FreeCoinsButton");
  ASSERT_TRUE(Shown("Canvas/CoinsOffer"));
  Tap("Canvas/DailyButton");
  EXPECT_FALSE(Shown("Canvas/DailyRewards"));
  Tap("Canvas/CoinsOffer/Card/NoButton");
  EXPECT_FALSE(Shown("Canvas/CoinsOffer"));
  Tap("Canvas/DailyButton");
  EXPECT_TRUE(Shown("Canvas/DailyRewards"));
}

TEST_F(PopUpLayer, HudButtonsUnderThePauseMenuTakeNoTap) {
  Gameplay();
  Tap("Canvas/PauseButton");
  ASSERT_TRUE(Shown("Canvas/PausePanel"));
  engine.RunSeconds(3, kDt);
  if (FullScreenAdScreen::IsShowing()) FullScreenAdScreen::Close();
  engine.RunFrames(2, kDt);
  for (const char* covered : {"Canvas/FreeCoinsButton", "Canvas/PauseButton", "Canvas/AttackBar/Attack0"}) {
    SCOPED_TRACE(covered);
    Tap(covered);
    EXPECT_FALSE(Shown("Canvas/CoinsOffer"));
    EXPECT_FALSE(Shown("Canvas/CoinsNoInternet"));
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
  }
}

TEST_F(PopUpLayer, BackKeyClosesTheAdThenThePopUpThenPauses) {
  Gameplay();
  // No pop-up: the back key pauses; the pause's interstitial comes a frame later, above it.
  Key();
  ASSERT_TRUE(Shown("Canvas/PausePanel"));
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(FullScreenAdScreen::IsShowing());
  // The ad is the topmost thing: the key is its (closing it or, before its close button may
  // be used, nothing), never the pause menu's under it.
  Key();
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::Scale(), 0.0f);
  for (int i = 0; i < 600 && FullScreenAdScreen::IsShowing(); ++i) engine.RunFrames(1, kDt);
  ASSERT_FALSE(FullScreenAdScreen::IsShowing());
  engine.RunFrames(2, kDt);
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  Key();
  EXPECT_FALSE(Shown("Canvas/PausePanel")) << "then the pause closes as RESUME does";
  EXPECT_EQ(Time::Scale(), 1.0f);
  // A purchase prompt closes as CANCEL does and leaves the game running.
  Tap("Canvas/AttackBar/Attack1/Lock");
  ASSERT_TRUE(Shown("Canvas/PurchasePopUp"));
  Key();
  EXPECT_FALSE(Shown("Canvas/PurchasePopUp"));
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

TEST_F(PopUpLayer, BackKeyOverAResultPanelDoesNothing) {
  Gameplay();
  for (int i = 0; i < 8; ++i)
    Do({{"cmd", "call"}, {"path", "BuildingSet/Building" + std::to_string(i)}, {"component", "StandInBuilding"}, {"op", "Demolish"}});
  engine.RunFrames(3, kDt);
  ASSERT_TRUE(Shown("Canvas/LevelComplete"));
  Key();
  EXPECT_TRUE(Shown("Canvas/LevelComplete"));
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

TEST_F(PopUpLayer, TheWheelScrollsTheLevelListAndNothingUnderIt) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  engine.Scenes().Load("ModeSelection");
  engine.RunFrames(2, kDt);
  Tap("Canvas/LevelsButton");
  ASSERT_TRUE(Shown("Canvas/LevelList"));
  engine.RunSeconds(3, kDt);  // the list's intro, which holds it still
  const ScrollView& list = *engine.FindByPath("Canvas/LevelList/Scroll")->GetComponent<ScrollView>();
  UiSystem& ui = UiSystem::Ensure();
  ui.Layout();
  const Vec2 centre = ui.ScreenRect(*engine.FindByPath("Canvas/LevelList/Scroll")).Center();
  const float before = list.NormalizedPosition().x;
  Do({{"cmd", "wheel"}, {"x", centre.x}, {"y", centre.y}, {"notches", -4}});
  EXPECT_GT(list.NormalizedPosition().x, before);
}

// Where an element is drawn among the frame's elements (the draw list follows this order).
int DrawIndex(const std::string& path) {
  const std::vector<UiNode>& nodes = UiSystem::Ensure().Layout();
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].object->Path() == path) return static_cast<int>(i);
  return -1;
}

TEST_F(PopUpLayer, TimeUpLiesUnderTheDimmedFailurePanel) {
  Gameplay();
  Timer::timeRemaining = 0.05f;
  engine.RunSeconds(3, kDt);
  ASSERT_TRUE(Shown("Canvas/TimeUp"));
  ASSERT_TRUE(Shown("Canvas/LevelFailed"));
  UiSystem& ui = UiSystem::Ensure();
  EXPECT_LT(DrawIndex("Canvas/TimeUp"), DrawIndex("Canvas/LevelFailed"));
  EXPECT_TRUE(ui.UnderModal(*engine.FindByPath("Canvas/TimeUp")));
  // The dim is drawn with the panel, over TIME UP.
  const UiDrawList& list = ui.BuildDrawList();
  bool dimmed = false;
  for (std::size_t i = 0; i < list.count && !dimmed; ++i)
    for (const UiVertex& v : list.batches[i].vertices)
      if (v.color.a == 0.6f && v.color.r == 0 && v.position.x == 0 && v.position.y == 0) dimmed = true;
  EXPECT_TRUE(dimmed);
  EXPECT_EQ(engine.FindByPath("Canvas/LevelFailed")->GetComponent<Image>()->color.a, 1.0f) << "no ghost of TIME UP";
}

TEST_F(PopUpLayer, TheUnlockedCardCoversThePurchasePromptItFollows) {
  Gameplay();
  PlayerStore::SetCoins(100000);
  Tap("Canvas/AttackBar/Attack1/Lock");
  ASSERT_TRUE(Shown("Canvas/PurchasePopUp"));
  Tap("Canvas/PurchasePopUp/BuyButton");
  ASSERT_TRUE(Shown("Canvas/CongratsPopUp"));
  EXPECT_LT(DrawIndex("Canvas/PurchasePopUp/PurchaseText"), DrawIndex("Canvas/CongratsPopUp"));
  EXPECT_EQ(engine.FindByPath("Canvas/CongratsPopUp")->GetComponent<Image>()->color.a, 1.0f) << "opaque";
  Key();
  EXPECT_FALSE(Shown("Canvas/CongratsPopUp"));
}

TEST_F(PopUpLayer, LoadingScreensCoverTheLevelsButtonAndKeepTheirBarClearOfTheirAd) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  engine.Scenes().Load(0);  // the boot scene starts the ad network
  engine.RunSeconds(7, kDt);
  engine.Scenes().Load("ModeSelection");
  engine.RunFrames(2, kDt);
  Tap("Canvas/NextButton");
  ASSERT_TRUE(Shown("Canvas/LoadingScreen"));
  engine.RunSeconds(1, kDt);  // its ad has loaded
  UiSystem& ui = UiSystem::Ensure();
  for (const auto& [w, h] : {std::pair{1280, 720}, {1024, 768}, {2560, 1080}, {720, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ui.SetScreenSize(w, h);
    ui.Layout();
    EXPECT_TRUE(ui.UnderModal(*engine.FindByPath("Canvas/LevelsButton")));
    EXPECT_LT(DrawIndex("Canvas/LevelsButton"), DrawIndex("Canvas/LoadingScreen"));
    ASSERT_TRUE(Shown("ServiceScreens/CustomBanner")) << "the loading screen shows its ad";
    const UiRect bar = ui.ScreenRect(*engine.FindByPath("Canvas/LoadingScreen/Bar"));
    const UiRect ad = ui.ScreenRect(*engine.FindByPath("ServiceScreens/CustomBanner"));
    const UiRect both = UiRect::Intersect(bar, ad);
    EXPECT_FALSE(both.w > 0 && both.h > 0) << "bar " << bar.x << "," << bar.y << " ad " << ad.x << "," << ad.y;
  }
}

TEST_F(PopUpLayer, TheTopBannerCoversNoButtonOfTheMenuOrTheLevelNorItsProgressBarAtAnyShape) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  engine.Scenes().Load(0);  // the boot scene starts the ad network and its banner
  engine.RunSeconds(7, kDt);
  UiSystem& ui = UiSystem::Ensure();
  for (const char* scene : {"MainMenu", "GameplayTest"}) {
    engine.Scenes().Load(scene);
    engine.RunSeconds(1, kDt);
    if (Shown("Canvas/DailyRewards")) Key();  // what lies under it counts too
    for (const auto& [w, h] : {std::pair{1280, 720}, {1024, 768}, {2560, 1080}, {720, 1280}}) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
      ui.SetScreenSize(w, h);
      ui.Layout();
      ASSERT_TRUE(Shown("ServiceScreens/Banner"));
      const UiRect banner = ui.ScreenRect(*engine.FindByPath("ServiceScreens/Banner"));
      for (const Button* b : engine.FindAll<Button>()) {
        if (b->Object().IsChildOf(*engine.FindByPath("ServiceScreens")) || ui.UnderModal(b->Object())) continue;
        const UiRect r = ui.ScreenRect(b->Object());
        const UiRect both = UiRect::Intersect(banner, r);
        EXPECT_FALSE(both.w > 0 && both.h > 0) << b->Object().Path();
      }
      // Nor the level's progress bar with its percentage.
      if (const SceneObject* bar = engine.FindByPath("Canvas/TopBar")) {
        const UiRect both = UiRect::Intersect(banner, ui.ScreenRect(*bar));
        EXPECT_FALSE(both.w > 0 && both.h > 0) << "the progress bar";
      }
    }
  }
}

}  // namespace
}  // namespace rubble
