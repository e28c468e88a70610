// The game from its first scene to a level and back, through the automation protocol only:
// boot, consent, main menu, Play, the environment screen, level 1 of the toon city won by
// taps, the reward doubled by a watched video, the next level, pause and back to the menu.
#include "frontend_fixture.h"

#include <functional>

#include "game/core/player_store.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Taps the first standing building piece until the level is won (or the budget runs out).
bool WinByTaps(const std::function<Json(const Json&)>& run, const std::function<bool()>& won) {
  for (int tap = 0; tap < 80 && !won(); ++tap) {
    const Json pieces = run({{"cmd", "objects"}, {"tag", "Building"}});
    Json target;
    for (const Json& p : pieces["objects"])
      if (p["active"].get<bool>()) {
        target = p["path"];
        break;
      }
    if (target.is_null()) break;
    // A piece may be off screen for a moment (flying loose): that tap is refused, the next one is not.
    Automation::Handle({{"cmd", "tap_object"}, {"path", target}, {"via", "fire"}});
    run({{"cmd", "advance"}, {"seconds", 0.7}});
  }
  for (int i = 0; i < 20 && !won(); ++i) run({{"cmd", "advance"}, {"seconds", 0.5}});
  return won();
}

TEST_F(FrontEndTest, FirstSceneToALevelAndBackToTheMenu) {
  ServicesConfig config;
  config.ads.consent.outcome = ConsentOutcome::Manual;
  Install(config);
  Do({{"cmd", "store_clear"}});
  ASSERT_TRUE(engine.Scenes().Load(0));
  Advance(0.5);
  EXPECT_EQ(Scene(), "Boot");
  // The consent form is drawn over the boot scene and answered by its button.
  EXPECT_TRUE(Shown("ServiceScreens/ConsentForm"));
  Press("ServiceScreens/ConsentForm/Card/AgreeButton");
  Advance(3.5);
  EXPECT_TRUE(Shown("ServiceScreens/FullScreenAd")) << "the app-open ad, 3 s after initialisation";
  Advance(3.2);
  ASSERT_EQ(Scene(), "MainMenu");

  Press("Canvas/PlayButton");
  EXPECT_TRUE(Shown("Canvas/LoadScreen"));
  Advance(4.2);
  ASSERT_EQ(Scene(), "ModeSelection");
  Press("Canvas/NextButton");
  Advance(4.2);
  // The environment screen's loading screen ends with an interstitial (watched by the stand-in).
  ASSERT_EQ(Scene(), "ToonEnv");
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 1);
  Advance(6);  // the interstitial runs its course
  EXPECT_FALSE(Shown("ServiceScreens/FullScreenAd"));

  Press("Canvas/AttackBar/Attack0");
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  auto run = [this](const Json& r) { return Do(r); };
  ASSERT_TRUE(WinByTaps(run, [this] { return Shown("Canvas/LevelComplete"); }));
  const int afterWin = PlayerStore::GetCoins();

  Press("Canvas/LevelComplete/DoubleReward");
  EXPECT_TRUE(Shown("Canvas/WatchAd"));
  Press("Canvas/WatchAd/YesButton");
  Advance(0.2);
  EXPECT_TRUE(Shown("ServiceScreens/FullScreenAd"));
  Advance(16);  // the stand-in viewer watches the rewarded video to its end
  EXPECT_EQ(PlayerStore::GetCoins(), afterWin + 5000);
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Canvas/LevelComplete/RewardText"}, {"component", "Text"}, {"field", "text"}})["value"],
            "10000");
  EXPECT_FALSE(Shown("Canvas/WatchAd"));
  EXPECT_FALSE(Shown("Canvas/LevelComplete/DoubleReward"));

  Press("Canvas/LevelComplete/NextButton");
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 2);
  Advance(4.2);
  Advance(6);
  ASSERT_EQ(Scene(), "ToonEnv");
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Gameplay"}, {"component", "GamePlayManager"}, {"field", "currentLevel"}})["value"], 2);

  Press("Canvas/PauseButton");
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::Scale(), 0.0f);
  Press("Canvas/PausePanel/MenuButton");
  EXPECT_EQ(Time::Scale(), 1.0f);
  Advance(4.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace rubble
