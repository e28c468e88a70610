#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_fixture.h"
#include "game/core/player_store.h"
#include "game/core/spawn_buildings.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/gameplay/stand_in_building.h"
#include "platform/input/input.h"
#include "platform/services/rate_prompt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

class LevelSession : public test::GameTest {
 protected:
  /// A gameplay scene over `buildings` stand-ins, `total` of which win the level.
  GameplayHud Build(int buildings, float total, float countdown = 0) {
    SceneObject& templates = engine.CreateObject("Templates");
    SceneObject& set = engine.CreateObject("BuildingSet", &templates);
    for (int i = 0; i < buildings; ++i)
      engine.CreateObject("Building" + std::to_string(i), &set).AddComponent<StandInBuilding>();
    // Switched off before the first tick, so the originals stay dormant and only the placed copy
    // takes part in the level.
    templates.SetActive(false);
    SceneObject& spawn = engine.CreateObject("SpawnPoint");
    // Away from the origin, so a set left at its default position would be noticed.
    spawn.GetTransform().SetPosition({5, 0, 7});
    HudOptions o;
    o.buildingSet = set;
    o.spawnPoint = spawn;
    o.totallBuildings = total;
    o.countdownSeconds = countdown;
    GameplayHud hud = BuildGameplayHud(engine, o);
    engine.Tick();  // starts
    return hud;
  }
  // Returns the buildings of the placed copy, not the templates. Usable only after Build(), whose
  // tick fills the spawned handle.
  std::vector<StandInBuilding*> Spawned(const GameplayHud& hud) {
    return hud.spawnBuildings->spawned->GetComponentsInChildren<StandInBuilding>();
  }
  int CountDesign(const std::string& id) {
    int n = 0;
    for (const std::string& d : AnalyticsSdk::DesignIds()) n += d == id ? 1 : 0;
    return n;
  }
};

TEST_F(LevelSession, StartKeepsAwakeEnablesMultiTouchAndLogsTheMode) {
  store.SetInt("Mode", 3);
  store.SetInt("CurrentLevel", 4);
  // Turned off first, so that finding it on afterwards shows that the level start did it.
  Input::SetMultiTouchEnabled(false);
  // Must exist before the level starts, or it could not count the start event.
  RatePrompt prompt(RatePromptConfig{}, store);
  GameplayHud hud = Build(2, 2);
  EXPECT_EQ(hud.manager->currentLevel, 4);
  EXPECT_EQ(GamePlayManager::instance.Get(), hud.manager.Get());
  EXPECT_TRUE(Device::KeepScreenAwake());
  EXPECT_TRUE(Input::MultiTouchEnabled());
  EXPECT_TRUE(GamePlayBtns::showWeaponCursor);
  EXPECT_EQ(prompt.EventCount(), 1);
  ASSERT_EQ(AnalyticsSdk::Events().size(), 2u);
  EXPECT_EQ(AnalyticsSdk::Events()[0].kind, AnalyticsEventKind::Progression);
  EXPECT_EQ(AnalyticsSdk::Events()[0].status, ProgressionStatus::Start);
  // The score field carries the mode, here 3, and the design event below ends in the same number.
  // The current level, 4, appears in neither.
  EXPECT_EQ(AnalyticsSdk::Events()[0].score, 3);
  EXPECT_EQ(AnalyticsSdk::DesignIds(), std::vector<std::string>{"GamePlay:LevelStart:3"});
}

TEST_F(LevelSession, BuildingSetIsPlacedAtTheSpawnPointAndRegistered) {
  GameplayHud hud = Build(3, 3);
  SceneObject* placed = hud.spawnBuildings->spawned.Get();
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->ActiveInHierarchy());
  EXPECT_EQ(placed->GetTransform().Position(), (Vec3{5, 0, 7}));
  EXPECT_EQ(Spawned(hud).size(), 3u);
  EXPECT_EQ(DemolishedBuildings::spawnBuildings.Get(), hud.spawnBuildings.Get());
}

TEST_F(LevelSession, EightBuildingsFillTheBarInEighthsAndTheLastCompletesOnce) {
  GameplayHud hud = Build(9, 8);  // one building more than the total
  // Each building adds 12.5 percent and the label drops the fraction: three of eight give 37.5 and
  // show 37, where rounding would show 38.
  const std::vector<std::string> labels{"12 %", "25 %", "37 %", "50 %", "62 %", "75 %", "87 %", "100 %"};
  std::vector<StandInBuilding*> buildings = Spawned(hud);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Checked before each demolition, so the level is still open after seven buildings and closes
    // only with the eighth.
    EXPECT_FALSE(hud.manager->levelCompleted) << i;
    buildings[i]->Demolish();
    buildings[i]->Demolish();  // a building reports once
    EXPECT_EQ(hud.percText->text, labels[i]);
    EXPECT_FLOAT_EQ(hud.progressBar->FillAmount(), static_cast<float>(i + 1) / 8.0f);
  }
  EXPECT_TRUE(hud.manager->levelCompleted);
  EXPECT_EQ(PlayerStore::GetCoins(), 5000);
  buildings[8]->Demolish();  // past the total: the bar stays full, no second win
  EXPECT_EQ(hud.percText->text, "100 %");
  EXPECT_EQ(PlayerStore::GetCoins(), 5000);
  EXPECT_EQ(CountDesign("GamePlay:LevelComplete:1"), 1);
}

TEST_F(LevelSession, DemolitionWithoutACounterIsIgnored) {
  // The fixture has cleared the counter handle, so this call arrives before any level exists. The
  // second one below comes after the level has been destroyed.
  DemolishedBuildings::buildingDemolished();
  GameplayHud hud = Build(1, 1);
  engine.DestroyImmediate(hud.session.Get());
  EXPECT_FALSE(DemolishedBuildings::spawnBuildings);
  DemolishedBuildings::buildingDemolished();  // nothing to count, no crash
}

// One win: the level played, the highest open level before and after it, and whether the panel for
// the last level is expected.
struct WinCase {
  const char* name;
  int currentLevel;
  int openBefore;
  int openAfter;
  bool lastPanel;
};

class LevelWins : public LevelSession, public ::testing::WithParamInterface<WinCase> {};

TEST_P(LevelWins, PaysOpensAndShowsThePanel) {
  const WinCase& c = GetParam();
  store.SetInt("CurrentLevel", c.currentLevel);
  // An open level of 1 is left unstored, so that case runs on the default of a fresh install.
  if (c.openBefore != 1) store.SetInt("Level", c.openBefore);
  store.SetInt("Mode", 2);
  store.SetInt("Coins", 120);
  GameplayHud hud = Build(1, 1, 90);
  SoundSource* win = hud.sound->levelCompleteSound.Get();
  // Drops the start events, so entries 0 and 1 below are those sent by the win.
  AnalyticsSdk::ClearEvents();

  Spawned(hud)[0]->Demolish();

  EXPECT_EQ(Time::Scale(), 0.0f);
  // The reward of 5000 is added to the 120 coins already there.
  EXPECT_EQ(PlayerStore::GetCoins(), 5120);
  EXPECT_EQ(hud.rewardText->text, "5000");
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), c.openAfter);
  EXPECT_EQ(hud.levelComplete->ActiveSelf(), !c.lastPanel);
  EXPECT_EQ(hud.lastLevelComplete->ActiveSelf(), c.lastPanel);
  EXPECT_FALSE(GamePlayBtns::showWeaponCursor);
  EXPECT_FALSE(Timer::timerIsRunning);
  // The listener is paused, yet the win sound must still count as playing while the level music
  // has stopped.
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_FALSE(hud.sound->GamePlayBGM->IsPlaying());
  EXPECT_TRUE(win->IsPlaying());
  EXPECT_EQ(Device::VibrationCount(), 1);
  ASSERT_EQ(AnalyticsSdk::Events().size(), 2u);
  EXPECT_EQ(AnalyticsSdk::Events()[0].status, ProgressionStatus::Complete);
  EXPECT_EQ(AnalyticsSdk::Events()[0].score, 2);
  EXPECT_EQ(AnalyticsSdk::Events()[1].eventId, "GamePlay:LevelComplete:2");
}

// A win opens the next level only when the highest open one was played: 9 with 9 open gives 10,
// while 3 with 5 open leaves 5. From level 10 on nothing more opens, and the last panel replaces
// the usual one.
INSTANTIATE_TEST_SUITE_P(Levels, LevelWins,
                         ::testing::Values(WinCase{"FirstLevelOnAFreshInstall", 1, 1, 2, false},
                                           WinCase{"ReplayBelowTheOpenLevel", 3, 5, 5, false},
                                           WinCase{"NinthOpensTheTenth", 9, 9, 10, false},
                                           WinCase{"TenthShowsTheLastPanel", 10, 10, 10, true},
                                           WinCase{"BeyondTheTenth", 12, 10, 10, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelSession, VibrationOffNeitherWinNorFailureVibrates) {
  // A stored 1.0 means vibration is off; with nothing stored, the device vibrates, as the other
  // tests show.
  store.SetFloat("Vibration", 1.0f);
  GameplayHud hud = Build(1, 1);
  hud.manager->LevelFailed();
  // Past the two-second delay, so the failure has taken full effect before the building falls and
  // the count covers both.
  engine.RunSeconds(2.5);
  EXPECT_TRUE(hud.levelFailed->ActiveSelf());
  Spawned(hud)[0]->Demolish();
  EXPECT_EQ(Device::VibrationCount(), 0);
}

TEST_F(LevelSession, FailureShowsThePanelAfterTwoRealSecondsEvenWhenTimeStands) {
  GameplayHud hud = Build(2, 2, 60);
  SoundSource* fail = hud.sound->levelFailedSound.Get();
  // With scaled time stopped, a delay measured in scaled time would never end. The panel must be
  // absent at 1.9 seconds and present at 2.1.
  Time::SetScale(0);
  hud.manager->LevelFailed();
  engine.RunSeconds(1.9);
  EXPECT_FALSE(hud.levelFailed->ActiveSelf());
  engine.RunSeconds(0.2);
  EXPECT_TRUE(hud.levelFailed->ActiveSelf());
  EXPECT_FALSE(hud.miniMap->Enabled());
  EXPECT_FALSE(Timer::timerIsRunning);
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_TRUE(fail->IsPlaying());
  EXPECT_EQ(Device::VibrationCount(), 1);
  EXPECT_EQ(PlayerStore::GetCoins(), 0);
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), 1);
  EXPECT_EQ(CountDesign("GamePlay:LevelFail:1"), 0) << "failure sends no event";
}

TEST_F(LevelSession, FailureStartedShortlyBeforeAWinShowsNothing) {
  GameplayHud hud = Build(1, 1);
  hud.manager->LevelFailed();
  // The failure is still waiting when the win comes at 1.5 seconds. The win stops scaled time but
  // not this delay, so when it ends during the next three seconds it has to notice the win and do
  // nothing.
  engine.RunSeconds(1.5);
  Spawned(hud)[0]->Demolish();
  engine.RunSeconds(3);
  EXPECT_TRUE(hud.levelComplete->ActiveSelf());
  EXPECT_FALSE(hud.levelFailed->ActiveSelf());
  EXPECT_TRUE(hud.miniMap->Enabled());
  EXPECT_EQ(Device::VibrationCount(), 1) << "only the win vibrates";
}

TEST_F(LevelSession, OkButtonHiddenForThreeSecondsThenTheMenuMusicGoes) {
  // Stands in for music carried over from the menu. It is created before the level is built, so
  // that it is already there when the level starts.
  SceneObject& menuMusic = engine.CreateObject("MenuMusic");
  menuMusic.SetTag("BGMLoop");
  menuMusic.AddComponent<SoundSource>();
  menuMusic.AddComponent<BGMLoop>();
  GameplayHud hud = Build(1, 1);
  EXPECT_FALSE(hud.okButton->ActiveSelf());
  engine.RunSeconds(2.9);
  EXPECT_FALSE(hud.okButton->ActiveSelf());
  EXPECT_TRUE(BGMLoop::BGM);
  // Brings the total to 3.1 seconds, just past the three-second mark.
  engine.RunSeconds(0.2);
  EXPECT_TRUE(hud.okButton->ActiveSelf());
  // The handle tests false once the music object is gone.
  EXPECT_FALSE(BGMLoop::BGM);
}

}  // namespace
}  // namespace rubble
