// A full-screen ad of every kind suspends the game as a phone does under the ad's own screen:
// game time, the level's countdown and the game's routines stand still until it is closed, and a
// loading screen's remaining seconds run after it. Escape reaches the ad before the game, once its
// close button shows. Shown through the game's own buttons where a player shows them.
#include "frontend_fixture.h"

#include <functional>

#include "game/core/game_play_btns.h"
#include "game/core/timer.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/tutorial.h"
#include "game/services/mob_ads_network.h"
#include "platform/services/full_screen_ad_screen.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// A routine of the game: counts quarter seconds of game time.
struct Ticker : ComponentOf<Ticker> {
  int ticks = 0;
  void OnStart() override { StartRoutine(Count()); }
  Routine Count() {
    for (;;) {
      co_await WaitSeconds(0.25f);
      ++ticks;
    }
  }
};

class AdSuspensionTest : public FrontEndTest {
 protected:
  void Boot(ServicesConfig config = {}) {
    config.ads.consent.initialStatus = ConsentStatus::Obtained;
    for (FullScreenAdBehaviour* b : {&config.ads.interstitial, &config.ads.rewarded, &config.ads.appOpen})
      b->viewer = ViewerAction::Manual;  // up until closed
    config.placementAds.supported = false;  // no pause interstitial in the way
    config.frequencyCap = {0, 0, 0};
    Install(config);
    engine.Scenes().Load(0);
    Advance(3.5);
    ASSERT_EQ(AdScreen()["kind"], "app_open") << "the boot's app-open ad holds the boot until closed";
    Advance(5);
    EXPECT_NE(Scene(), "MainMenu");
    Do({{"cmd", "ad_screen"}, {"action", "close"}});
    Advance(0.5);
    ASSERT_EQ(Scene(), "MainMenu") << "the boot's second wait ran out under the ad";
    for (int i = 0; i < 4; ++i) store.SetInt(TutorialManager::Key(i), 1);
  }
  /// A level running, with a routine of the game counting.
  void Level() {
    engine.Scenes().Load("GameplayTest");
    Advance(0.1);
    ticker = &engine.CreateObject("Ticker").AddComponent<Ticker>();
    Advance(0.6);
    ASSERT_TRUE(Timer::timerIsRunning);
  }
  MobAdsNetwork& Ads() { return *MobAdsNetwork::instance.Get(); }
  std::string Clock() {
    return Do({{"cmd", "get"}, {"path", "Canvas/TimeText"}, {"component", "Text"}, {"field", "text"}})["value"];
  }
  Json AdScreen() { return Do({{"cmd", "ad_screen"}}); }
  // An app-open ad, shown on return from the background.
  void ReturnWithAppOpenAd() {
    Ads().AppOpenRequired = true;
    // The first return after the earlier cases' ads shows none, as the facade's rule says.
    for (int i = 0; i < 2; ++i) {
      engine.SetApplicationPaused(true);
      engine.SetApplicationPaused(false);
    }
  }

  Ticker* ticker = nullptr;
};

struct Kind {
  const char* name;
  const char* screen;  // kind on the ad screen
  std::function<void()> show;
};

TEST_F(AdSuspensionTest, EveryKindOfFullScreenAdSuspendsTheGameUntilItIsClosed) {
  const Kind kinds[] = {
      {"interstitial", "interstitial", [this] { Ads().ShowInterstitial(); }},
      {"rewarded, from the coin counter's video offer", "rewarded",
       [this] {
         Press("Canvas/FreeCoinsButton");
         Press("Canvas/CoinsOffer/Card/YesButton");
       }},
      {"app-open, on return from the background", "app_open", [this] { ReturnWithAppOpenAd(); }},
  };
  Boot();
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Level();
    k.show();
    Advance(0.1);
    ASSERT_EQ(AdScreen()["kind"], k.screen);
    const double gameTime = Time::Now();
    const float left = Timer::timeRemaining;
    const std::string clock = Clock();
    const int ticks = ticker->ticks;
    Advance(20);
    EXPECT_EQ(AdScreen()["kind"], k.screen) << "still up";
    EXPECT_TRUE(engine.Suspended());
    EXPECT_DOUBLE_EQ(Time::Now(), gameTime) << "no game time passes";
    EXPECT_EQ(Timer::timeRemaining, left);
    EXPECT_EQ(Clock(), clock);
    EXPECT_EQ(ticker->ticks, ticks) << "no routine of the game advances";
    EXPECT_EQ(Time::Scale(), 1.0f) << "the game's own time scale is left alone";

    Do({{"cmd", "key"}, {"name", "escape"}});  // closes the ad, not a pause of the game
    Advance(0.1);
    EXPECT_FALSE(AdScreen()["showing"]);
    EXPECT_FALSE(Shown("Canvas/PausePanel")) << "the back key went to the ad";
    Advance(2);
    EXPECT_FALSE(engine.Suspended());
    EXPECT_NEAR(Time::Now() - gameTime, 2.1, 0.05);
    EXPECT_NEAR(left - Timer::timeRemaining, 2.1f, 0.05f);
    EXPECT_GE(ticker->ticks - ticks, 8);
  }
}

TEST_F(AdSuspensionTest, ALoadingScreensRemainingSecondsRunAfterTheAd) {
  const Kind kinds[] = {
      {"interstitial", "interstitial", [this] { Ads().ShowInterstitial(); }},
      {"rewarded", "rewarded", [this] { Ads().ShowRewardedAd([] {}, [] {}); }},
      {"app-open", "app_open", [this] { ReturnWithAppOpenAd(); }},
  };
  Boot();
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Level();
    const GamePlayBtns* before = engine.FindFirst<GamePlayBtns>();
    Press("Canvas/PauseButton");
    Press("Canvas/PausePanel/RestartButton");  // a loading screen of 4 s with no ad of its own
    Advance(1.5);
    LoadingScreen* screen = engine.FindFirst<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    k.show();
    Advance(0.1);
    ASSERT_EQ(AdScreen()["kind"], k.screen);
    const float shown = screen->time;
    Advance(10);
    EXPECT_EQ(screen->time, shown) << "the screen's time stands still";
    EXPECT_EQ(engine.FindFirst<GamePlayBtns>(), before) << "no scene change under the ad";
    Do({{"cmd", "ad_screen"}, {"action", "close"}});
    Advance(4.0f - shown - 0.3f);
    EXPECT_EQ(engine.FindFirst<GamePlayBtns>(), before) << "the rest of the 4 s still runs";
    Advance(0.5);
    EXPECT_NE(engine.FindFirst<GamePlayBtns>(), before) << "restarted once the 4 s are full";
  }
}

// The back key closes the topmost closable thing: a full-screen ad only once its close button
// shows (and never the pause under it), then the game's own pause.
TEST_F(AdSuspensionTest, EscapeClosesTheAdOnceItsCloseButtonShowsAndOnlyThenPauses) {
  ServicesConfig config;
  config.ads.interstitial.closeButtonAfter = 3;
  Boot(config);
  Level();
  Ads().ShowInterstitial();
  Advance(0.1);
  EXPECT_FALSE(Shown("ServiceScreens/FullScreenAd/CloseButton"));
  EXPECT_FALSE(AdScreen()["closable"]);
  Do({{"cmd", "key"}, {"name", "escape"}});
  Advance(0.1);
  EXPECT_TRUE(AdScreen()["showing"]) << "no close button yet: the back key does nothing";
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  Press("ServiceScreens/FullScreenAd/CloseButton");  // not pressable while hidden
  EXPECT_TRUE(AdScreen()["showing"]);

  Advance(3);
  EXPECT_TRUE(Shown("ServiceScreens/FullScreenAd/CloseButton"));
  EXPECT_TRUE(AdScreen()["closable"]);
  Do({{"cmd", "key"}, {"name", "escape"}});
  Advance(0.1);
  EXPECT_FALSE(AdScreen()["showing"]);
  EXPECT_FALSE(Shown("Canvas/PausePanel")) << "one press closes one thing";

  Do({{"cmd", "key"}, {"name", "escape"}});
  EXPECT_TRUE(Shown("Canvas/PausePanel")) << "with no ad up, the back key pauses";
}

}  // namespace
}  // namespace rubble
