// The game from its first scene to a level and back, through the automation protocol only:
// boot, consent, main menu, Play, the environment screen, level 1 of the toon city won by
// taps, the reward doubled by a watched video, the next level, pause and back to the menu.
#include "frontend_fixture.h"

#include <functional>

#include "game/core/player_store.h"
#include "game/frontend/machine_selection.h"
#include "platform/core/wall_clock.h"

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

// Rewards, the machine picker, the level list and the first-shot hints, by automation only.
TEST_F(FrontEndTest, DailyRewardsMachineLevelListAndFirstShotHints) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  config.ads.appOpen.fillRate = 0;  // nothing covers the menu
  Install(config);
  Do({{"cmd", "store_clear"}});
  Do({{"cmd", "wall_clock"}, {"set", "2026-12-23 12:00:00"}});
  ASSERT_TRUE(engine.Scenes().Load(0));
  Advance(6.5);
  ASSERT_EQ(Scene(), "MainMenu");
  ASSERT_TRUE(Shown("Canvas/DailyRewards")) << "a first start opens the daily rewards";
  Press("Canvas/DailyRewards/Card/Day1");
  Advance(1.2);
  EXPECT_EQ(Do({{"cmd", "store_get"}, {"key", "Coins"}})["value"], 1000);
  Do({{"cmd", "wall_clock"}, {"advance", 24 * 3600}});
  Advance(0.1);
  EXPECT_TRUE(Shown("Canvas/DailyRewards/Card/Day2/Active")) << "day 2 is claimable";
  Press("Canvas/DailyRewards/Card/Day2");
  Advance(1.2);
  EXPECT_EQ(PlayerStore::GetCoins(), 3000);
  Press("Canvas/DailyRewards/Card/CloseButton");

  Press("Canvas/MachinesButton");
  Advance(5.5);
  ASSERT_EQ(Scene(), "Garage");
  Press("Canvas/Selection/NextButton");
  const int price = engine.FindFirst<machineSelection>()->machinePrices[1];
  ASSERT_LE(price, 3000) << "the two days pay for the second machine";
  Press("Canvas/Selection/Locked/BuyButton");
  Press("Canvas/BuyPanel/Card/YesButton");
  EXPECT_TRUE(Shown("Canvas/CongratsPanel"));
  EXPECT_EQ(Do({{"cmd", "store_get"}, {"key", "Player1"}})["value"], 1) << "machine 2 is owned";
  EXPECT_EQ(PlayerStore::GetCoins(), 3000 - price);
  Press("Canvas/CongratsPanel/Card/OkButton");
  Press("Canvas/Selection/BackButton");
  Advance(4.5);
  Advance(5.5);  // its interstitial: the scene changes once the ad is closed
  ASSERT_EQ(Scene(), "MainMenu");

  Press("Canvas/PlayButton");
  Advance(4.5);
  ASSERT_EQ(Scene(), "ModeSelection");
  Press("Canvas/LevelsButton");
  Press("Canvas/LevelList/Scroll/Content/Level1");
  Press("Canvas/LevelList/NextButton");
  Advance(4.2);
  ASSERT_EQ(Scene(), "ToonEnv");
  Advance(6);  // the loading screen's interstitial runs its course
  auto hint = [this] {
    for (const char* h : {"SelectAttack", "ChooseMissile", "TapBuilding", "DragAround"})
      if (Shown(std::string("Canvas/Hints/") + h)) return std::string(h);
    return std::string();
  };
  std::vector<std::string> seen{hint()};
  Press("Canvas/AttackBar/Attack0");
  Advance(0.1);
  seen.push_back(hint());
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  Advance(0.1);
  seen.push_back(hint());
  const Json pieces = Do({{"cmd", "objects"}, {"tag", "Building"}});
  for (const Json& p : pieces["objects"])
    if (p["active"].get<bool>()) {
      Do({{"cmd", "tap_object"}, {"path", p["path"]}});
      break;
    }
  Advance(0.1);
  seen.push_back(hint());
  Do({{"cmd", "drag"}, {"from", {400, 400}}, {"to", {800, 450}}, {"seconds", 0.3}});
  Advance(0.1);
  seen.push_back(hint());
  EXPECT_EQ(seen, (std::vector<std::string>{"SelectAttack", "ChooseMissile", "TapBuilding", "DragAround", ""}));
}

}  // namespace
}  // namespace rubble
