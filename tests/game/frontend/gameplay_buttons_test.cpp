// The gameplay buttons on the stand-in gameplay scene, with the facade booted first: pause and
// its interstitial a frame later, pause refused over result panels, the doubled reward paid
// once, next level, resume after the countdown ran out, and taps kept from the city by panels.
#include "frontend_fixture.h"

#include "game/core/game_play_btns.h"
#include "game/core/game_play_references.h"
#include "game/core/player_store.h"
#include "game/core/timer.h"
#include "game/frontend/tutorial.h"
#include "platform/input/device.h"
#include "platform/services/full_screen_ad_screen.h"
#include "platform/services/rate_prompt.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Boots the whole game into the main menu, then swaps in the GameplayTest scene with a chosen
// level stored. Tests call Start first, bring the level to the state they need, often with Win,
// and then press buttons through automation. Button effects are checked right after the press
// where they must be immediate, and after some run frames or seconds where an ad, a loading screen
// or the countdown has to pass. The player store, the time scale and the Timer statics carry the
// results between the scene and the checks.
class ButtonsTest : public FrontEndTest {
 protected:
  // The config comes by value, so the overrides below win over a test's settings for those four
  // fields while others, such as a fill rate of 0, survive. The ASSERT inside returns from Start
  // only; the test itself goes on.
  void Start(int level = 1, ServicesConfig config = {}) {
    config.ads.consent.initialStatus = ConsentStatus::Obtained;
    // Both kinds of video last 2 s, so the 3 s waits in the tests outlast either one.
    config.ads.rewarded.duration = 2;
    config.placementAds.placement.duration = 2;
    config.frequencyCap.interstitialSeconds = 0;  // the pause interstitial right after the boot's ad
    Install(config);
    engine.Scenes().Load(0);
    // At 60 frames a second this is 420 frames, enough for the boot scene to give way to the main
    // menu.
    engine.RunSeconds(7, kDt);
    ASSERT_EQ(Scene(), "MainMenu");
    // The level is stored before the gameplay scene loads, because a level stored later would miss
    // the scene's start.
    PlayerStore::SetCurrentLevelNumber(level);
    PlayerStore::SetOpenLevelNumber(level);
    engine.Scenes().Load("GameplayTest");
    engine.RunFrames(3, kDt);
  }
  // Demolishes Building0 to Building7 directly instead of shooting at them, then runs three frames
  // so that the level can notice and open its result panel.
  void Win() {
    for (int i = 0; i < 8; ++i)
      Do({{"cmd", "call"}, {"path", "BuildingSet/Building" + std::to_string(i)}, {"component", "StandInBuilding"}, {"op", "Demolish"}});
    engine.RunFrames(3, kDt);
  }
  // Looks the component up on every call, since a scene load replaces it. It needs a loaded
  // gameplay scene: the result is dereferenced unchecked.
  GamePlayBtns& Btns() { return *engine.FindFirst<GamePlayBtns>(); }
};

TEST_F(ButtonsTest, PauseShowsThePanelAtOnceAndTheInterstitialAFrameLater) {
  Start();
  Press("Canvas/PauseButton");
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_FALSE(GamePlayBtns::showWeaponCursor);
  // No frame has run since the press, so the panel must be up while the ad is not.
  EXPECT_FALSE(FullScreenAdScreen::IsShowing());
  engine.RunFrames(2, kDt);
  const auto ad = FullScreenAdScreen::Current();
  ASSERT_TRUE(ad.has_value());
  EXPECT_EQ(ad->kind, FullScreenAdKind::Placement);
  // The 2 s ad is over by now, and Resume is pressed with nothing covering the panel.
  engine.RunSeconds(3, kDt);
  Press("Canvas/PausePanel/ResumeButton");
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_TRUE(Timer::timerIsRunning);
  EXPECT_TRUE(GamePlayBtns::showWeaponCursor);
}

TEST_F(ButtonsTest, PauseAndTheBackKeyDoNothingOverAResultPanel) {
  Start();
  Win();
  ASSERT_TRUE(Shown("Canvas/LevelComplete"));
  Press("Canvas/PauseButton");
  Do({{"cmd", "key"}, {"name", "escape"}});
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  // Had the escape key acted as a resume, the scale would be back at 1.
  EXPECT_EQ(Time::Scale(), 0.0f);
}

TEST_F(ButtonsTest, DoublingTheRewardPaysOnceAndShowsTenThousand) {
  Start();
  Win();
  // The store starts empty, so these 5000 coins are the plain level reward, and doubling must add
  // exactly 5000 more.
  EXPECT_EQ(PlayerStore::GetCoins(), 5000);
  Press("Canvas/LevelComplete/DoubleReward");
  EXPECT_EQ(Btns().rewardButton.Get(), engine.FindByPath("Canvas/LevelComplete/DoubleReward"))
      << "the binding hands the pressed button to WatchAdConfirm";
  Press("Canvas/WatchAd/YesButton");
  engine.RunSeconds(3, kDt);
  EXPECT_EQ(PlayerStore::GetCoins(), 10000);
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Canvas/LevelComplete/RewardText"}, {"component", "Text"}, {"field", "text"}})["value"],
            "10000");
  EXPECT_FALSE(Shown("Canvas/LevelComplete/DoubleReward"));
  EXPECT_FALSE(Shown("Canvas/WatchAd"));
  EXPECT_EQ(Time::Scale(), 1.0f);
  // A late second success for the same level pays nothing.
  Btns().VideoRewardGiven();
  engine.RunFrames(2, kDt);
  EXPECT_EQ(PlayerStore::GetCoins(), 10000);
}

TEST_F(ButtonsTest, OfferOfflineShowsNoInternetAndCanBeTriedAgain) {
  Start();
  Win();
  // The network goes away only after the boot and the win, so both run as usual and just the offer
  // meets the missing connection.
  Device::SetReachable(false);
  Press("Canvas/LevelComplete/DoubleReward");
  Press("Canvas/WatchAd/YesButton");
  engine.RunFrames(2, kDt);
  EXPECT_TRUE(Shown("Canvas/NoInternet"));
  EXPECT_FALSE(FullScreenAdScreen::IsShowing()) << "offline, the facade is not asked";
  EXPECT_EQ(PlayerStore::GetCoins(), 5000);
  Press("Canvas/NoInternet/OkButton");
  EXPECT_FALSE(Shown("Canvas/WatchAd"));
  EXPECT_TRUE(Shown("Canvas/LevelComplete/DoubleReward")) << "the offer may be tried again";
}

TEST_F(ButtonsTest, OfferWithoutAnyVideoShowsNoInternet) {
  ServicesConfig config;
  // A rewarded video can come from either of two sources. Both are closed here, because one left
  // open could still fill the offer.
  config.ads.rewarded.fillRate = 0;
  config.placementAds.supported = false;
  Start(1, config);
  Win();
  Press("Canvas/LevelComplete/DoubleReward");
  Press("Canvas/WatchAd/YesButton");
  EXPECT_TRUE(Shown("Canvas/NoInternet"));
  EXPECT_EQ(PlayerStore::GetCoins(), 5000);
}

TEST_F(ButtonsTest, NextOnLevelFourStoresLevelFiveAndLoadsThroughItsScreen) {
  Start(4);
  Win();
  Press("Canvas/LevelComplete/NextButton");
  Press("Canvas/LevelComplete/NextButton");  // a second press while loading skips nothing
  // If the second press counted as well, this would read 6.
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 5);
  EXPECT_TRUE(Shown("Canvas/NextLevelLoadScreen"));
  EXPECT_EQ(Time::Scale(), 1.0f);
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "GameplayTest");
  // The next level uses the same scene, so the name checked above cannot prove the reload; the
  // manager's level can.
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Gameplay"}, {"component", "GamePlayManager"}, {"field", "currentLevel"}})["value"], 5);
}

TEST_F(ButtonsTest, ResumeAfterTheCountdownRanOutDoesNotFailTheLevelAgain) {
  Start();
  // Marks the four hints as acknowledged. The keys must be set before the reload below for the new
  // scene to find them.
  for (int i = 0; i < 4; ++i) SettingsStore::Current().SetInt(TutorialManager::Key(i), 1);
  engine.Scenes().Load("GameplayTest");  // again, with the hints acknowledged
  engine.RunFrames(3, kDt);
  // 0.05 s is three frames at 60 a second, so the countdown ends almost at once and the 3 s run
  // leaves room for the failure panel.
  Timer::timeRemaining = 0.05f;
  engine.RunSeconds(3, kDt);
  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  ASSERT_TRUE(refs->levelFailed->ActiveSelf());
  // The panel is hidden by hand so that a second failure would be visible as the panel coming
  // back.
  refs->levelFailed->SetActive(false);
  Btns().Resume();
  engine.RunSeconds(3, kDt);
  EXPECT_FALSE(refs->levelFailed->ActiveSelf());
  EXPECT_FALSE(Timer::timerIsRunning);
}

TEST_F(ButtonsTest, MenuAndRestartLeaveThroughTheirLoadingScreens) {
  Start();
  auto* first = engine.FindFirst<GamePlayBtns>();
  Press("Canvas/PauseButton");
  Press("Canvas/PausePanel/RestartButton");
  EXPECT_EQ(Time::Scale(), 1.0f);
  // The pause interstitial (2 s) comes up a frame later; the loading screen's 4 s go on after it.
  engine.RunSeconds(4.2, kDt);
  // Only 4.2 s of the 6 s (2 s of ad and 4 s of loading) have passed, so the old component is
  // still there. The next 2.2 s bring the total to 6.4 s. The old pointer is compared, not
  // dereferenced, after the reload.
  EXPECT_EQ(engine.FindFirst<GamePlayBtns>(), first) << "not yet restarted";
  engine.RunSeconds(2.2, kDt);
  EXPECT_EQ(Scene(), "GameplayTest");
  EXPECT_NE(engine.FindFirst<GamePlayBtns>(), first) << "restarted";
  Press("Canvas/PauseButton");
  Press("Canvas/PausePanel/MenuButton");
  // Again the pause interstitial holds the loading screen's 4 s.
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "GameplayTest");
  engine.RunSeconds(8, kDt);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(ButtonsTest, AnOpenPopUpKeepsTapsFromWhatLiesUnderIt) {
  Start();
  UiSystem& ui = UiSystem::Ensure();
  // Raycast works on laid-out rectangles, so Layout runs before the first query and again after
  // the panels change.
  ui.Layout();
  const Vec2 beside{60, 360};  // left of the pop-up, over the city
  SceneObject* before = ui.Raycast(beside);
  Do({{"cmd", "call"}, {"path", "Canvas/AttackBar/Attack1/Lock"}, {"component", "Button"}, {"op", "Press"}});
  ASSERT_TRUE(Shown("Canvas/PurchasePopUp"));
  engine.RunFrames(1, kDt);
  ui.Layout();
  SceneObject* after = ui.Raycast(beside);
  ASSERT_NE(after, nullptr);
  // The same point must now hit something else, and that must belong to the pop-up, so its cover
  // reaches beyond its card.
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->IsChildOf(*engine.FindByPath("Canvas/PurchasePopUp")));
  // The pause panel covers the attack bar.
  Press("Canvas/PurchasePopUp/CancelButton");
  Press("Canvas/PauseButton");
  ui.Layout();
  SceneObject* bar = ui.Raycast(ui.ScreenRect(*engine.FindByPath("Canvas/AttackBar/Attack4")).Center());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsChildOf(*engine.FindByPath("Canvas/PausePanel"))) << bar->Path();
}

TEST_F(ButtonsTest, AFullScreenAdTakesEveryTap) {
  Start();
  Press("Canvas/PauseButton");
  engine.RunFrames(2, kDt);  // the pause interstitial is up
  ASSERT_TRUE(FullScreenAdScreen::IsShowing());
  UiSystem& ui = UiSystem::Ensure();
  ui.Layout();
  // The middle and two points near the screen's edges, 1280 by 720 in size, show that the ad
  // covers more than its centre.
  for (const Vec2 p : {Vec2{640, 360}, Vec2{60, 700}, Vec2{1200, 700}}) {
    SceneObject* hit = ui.Raycast(p);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsChildOf(*engine.FindByPath("ServiceScreens/FullScreenAd"))) << hit->Path();
  }
  Press("ServiceScreens/FullScreenAd/CloseButton");
  // Only a few frames of the 2 s ad have run, so it is the button that closes it, not the ad's own
  // end.
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(Shown("ServiceScreens/FullScreenAd"));
}

TEST_F(ButtonsTest, RatePanelAnswersThePromptWhenItsConditionsHold) {
  struct Case {
    const char* button;
    int rateKey;  // the "Rate" store key afterwards (-1: absent)
    bool timerRunning;
  };
  // Later first: rating ends the prompt for good.
  for (const Case c : {Case{"LaterButton", -1, false}, Case{"RateButton", 1, true}}) {
    SCOPED_TRACE(c.button);
    RatePromptConfig config;
    config.eventsBeforePrompt = 0;
    config.daysBeforeReminding = 0;
    RatePrompt prompt(config, store, [] { return 0.0; });
    // Start may run once only, since it installs the systems into the same engine. The second case
    // finds a scene loaded and just reloads it for a fresh panel.
    if (engine.Scenes().SceneCount() == 0) Start();
    else {
      engine.Scenes().Load("GameplayTest");
      engine.RunFrames(3, kDt);
    }
    // Clears the first case's answer; -1 is also the default of the read below, so a key never
    // written gives the same value.
    store.SetInt("Rate", -1);
    Timer::timerIsRunning = true;
    ASSERT_TRUE(prompt.ShowIfConditionsMet());
    EXPECT_TRUE(Shown("Canvas/RatePanel"));
    engine.RunFrames(1, kDt);
    EXPECT_FALSE(Shown("ServiceScreens/RateDialog")) << "the gameplay scene asks through its own panel";
    Press("Canvas/RatePanel/Card/" + std::string(c.button));
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    EXPECT_FALSE(prompt.IsShowing());
    EXPECT_EQ(store.GetInt("Rate", -1), c.rateKey);
    EXPECT_EQ(Timer::timerIsRunning, c.timerRunning);
  }
}

}  // namespace
}  // namespace rubble
