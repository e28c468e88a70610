// The main menu and the environment screen: the settings switches' store values and pictures,
// the back key, Play through its loading screen, the playground button, and the environment
// choice with its locks and target.
#include "frontend_fixture.h"

#include "game/core/graphics_quality.h"
#include "game/core/player_store.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/mode_selection.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/device.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Open installs the whole game and goes straight to one scene, skipping the boot scene. It is
// called once per test; later scene changes go through the engine, as Install has been done by
// then.
class MenuTest : public FrontEndTest {
 protected:
  void Open(const std::string& scene = "MainMenu") {
    Install();
    engine.Scenes().Load(scene);
    engine.RunFrames(2, kDt);
  }
  // Gives "on" or "off" only when exactly one of the switch's two pictures is active. Two active
  // or two hidden pictures give a third text, so they fail a comparison with either state.
  std::string Pictures(const std::string& name) {
    const bool on = engine.FindByPath("Canvas/SettingsPanel/Card/" + name + "Switch/On")->ActiveSelf();
    const bool off = engine.FindByPath("Canvas/SettingsPanel/Card/" + name + "Switch/Off")->ActiveSelf();
    return on && !off ? "on" : off && !on ? "off" : "both or none";
  }
};

// The graphics switch of the settings panel cycles high -> medium -> low -> high, stores the
// player's choice and shows it.
TEST_F(MenuTest, GraphicsSwitchCyclesAndStoresTheQuality) {
  // Set before the scene opens, so that the cycle starts from a known quality and the label has it
  // to show.
  SetGraphicsQuality(RenderQuality::High);
  Open();
  Press("Canvas/SettingsButton");
  // Finds the label again on every call, so the text is always the current one.
  const auto label = [&] { return engine.FindByPath("Canvas/SettingsPanel/Card/QualitySwitch/Label")->GetComponent<Text>()->text; };
  EXPECT_EQ(label(), "high");
  const char* expected[] = {"medium", "low", "high"};
  for (const char* name : expected) {
    Press("Canvas/SettingsPanel/Card/QualitySwitch");
    EXPECT_EQ(label(), name);
    // The string_view makes this a comparison of characters and not of pointers.
    EXPECT_EQ(QualityName(GetGraphicsQuality()), std::string_view(name));
  }
}

TEST_F(MenuTest, SwitchesStoreTheirValueAndShowOnePicture) {
  // A stored 2 means on and 1 means off. The rows start from everything on, so a switch pressed
  // twice is back at 2.
  struct Case {
    std::vector<std::string> presses;  // switch names in order
    float sound, music, vibration;
    // Only the sound switch pauses the listener; the music row leaves it running.
    bool listenerPaused;
    // Vibrations counted during the presses. Switching vibration off gives none and switching it
    // on again gives one, so the row with two presses expects 1.
    int vibrations;
  };
  const Case cases[] = {
      {{}, 2, 2, 2, false, 0},
      {{"Sound"}, 1, 2, 2, true, 0},
      {{"Sound", "Sound"}, 2, 2, 2, false, 0},
      {{"Music"}, 2, 1, 2, false, 0},
      {{"Vibration"}, 2, 2, 1, false, 0},
      {{"Vibration", "Vibration"}, 2, 2, 2, false, 1},
      {{"Sound", "Music", "Vibration"}, 1, 1, 1, true, 0},
  };
  Open();
  Press("Canvas/SettingsButton");
  ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.presses));
    // The panel stays open across the rows, so the values are written to the store directly and
    // SetSettings then brings the pictures and the listener in line with them.
    store.SetFloat("Sound", 2);
    store.SetFloat("Music", 2);
    store.SetFloat("Vibration", 2);
    Do({{"cmd", "call"}, {"path", "Menu"}, {"component", "MenuButtons"}, {"op", "SetSettings"}});
    // Comes after SetSettings and before the presses, so that only vibrations caused by the
    // presses are counted.
    Device::Reset();
    for (const std::string& p : c.presses) Press("Canvas/SettingsPanel/Card/" + p + "Switch");
    EXPECT_EQ(PlayerStore::GetSound(), c.sound);
    EXPECT_EQ(PlayerStore::GetMusic(), c.music);
    EXPECT_EQ(PlayerStore::GetVibration(), c.vibration);
    EXPECT_EQ(Pictures("Sound"), c.sound == 2 ? "on" : "off");
    EXPECT_EQ(Pictures("Music"), c.music == 2 ? "on" : "off");
    EXPECT_EQ(Pictures("Vibration"), c.vibration == 2 ? "on" : "off");
    EXPECT_EQ(AudioListener::Paused(), c.listenerPaused);
    EXPECT_EQ(Device::VibrationCount(), c.vibrations);
  }
}

TEST_F(MenuTest, FreshInstallShowsEverySwitchOn) {
  Open();
  EXPECT_EQ(Pictures("Sound"), "on");
  EXPECT_EQ(Pictures("Music"), "on");
  EXPECT_EQ(Pictures("Vibration"), "on");
}

TEST_F(MenuTest, BackKeyOpensTheExitDialogOnlyWithNoOtherPanelUp) {
  Open();
  ASSERT_TRUE(Shown("Canvas/DailyRewards")) << "a first start opens the daily rewards";
  Do({{"cmd", "key"}, {"name", "escape"}});
  EXPECT_FALSE(Shown("Canvas/ExitPanel"));
  Press("Canvas/DailyRewards/Card/CloseButton");
  // Shows each panel alone by hand, so that each one is proved to hold the exit dialog back by
  // itself. It is hidden again before the next round.
  for (const char* panel : {"Canvas/SettingsPanel", "Canvas/PrivPolicy", "Canvas/DailyRewards"}) {
    SCOPED_TRACE(panel);
    engine.FindByPath(panel)->SetActive(true);
    Do({{"cmd", "key"}, {"name", "escape"}});
    EXPECT_FALSE(Shown("Canvas/ExitPanel"));
    engine.FindByPath(panel)->SetActive(false);
  }
  Do({{"cmd", "key"}, {"name", "escape"}});
  EXPECT_TRUE(Shown("Canvas/ExitPanel"));
  Press("Canvas/ExitPanel/Card/NoButton");
  EXPECT_FALSE(Shown("Canvas/ExitPanel"));
  EXPECT_FALSE(engine.QuitRequested());
  Press("Canvas/ExitButton");
  Press("Canvas/ExitPanel/Card/YesButton");
  // The request to quit is looked at after one more frame, and not straight after the press.
  engine.Tick(kDt);
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(MenuTest, PlayLeadsToTheEnvironmentScreenAndASecondPressChangesNothing) {
  Open();
  Press("Canvas/PlayButton");
  engine.RunSeconds(2, kDt);
  // Two seconds into the four-second wait. The menu is left at 4.2 seconds in total only if this
  // press neither restarts the wait nor starts another load.
  Press("Canvas/PlayButton");
  engine.RunSeconds(2.2, kDt);
  EXPECT_EQ(Scene(), "ModeSelection");
}

TEST_F(MenuTest, MachinesLeadThroughTheirLoadingScreenASecondLater) {
  Open();
  Press("Canvas/MachinesButton");
  EXPECT_FALSE(Shown("Canvas/PlaneLoadScreen"));
  // The button waits a second before it shows the loading screen, which then takes its own four
  // seconds: 1.05 and 4.1 step just past each of them.
  engine.RunSeconds(1.05, kDt);
  EXPECT_TRUE(Shown("Canvas/PlaneLoadScreen"));
  engine.RunSeconds(4.1, kDt);
  EXPECT_EQ(Scene(), "Garage");
}

TEST_F(MenuTest, PlaygroundButtonLeadsToThePlayground) {
  Open();
  if (!engine.Scenes().Has("Sandbox")) {
    EXPECT_FALSE(Shown("Canvas/SandboxButton")) << "a button to a scene that is not there";
    engine.Scenes().Register("Sandbox", [](Engine& e) { e.CreateObject("Playground"); });
    engine.Scenes().Load("MainMenu");
    engine.RunFrames(2, kDt);
  }
  ASSERT_TRUE(Shown("Canvas/SandboxButton"));
  Press("Canvas/SandboxButton");
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "Sandbox");
}

TEST_F(MenuTest, EnvironmentChoiceSetsTheTargetAndOnlyTheChosenButtonShines) {
  PlayerStore::SetOpenLevelNumber(3);
  Open("ModeSelection");
  ModeSelection& m = *engine.FindFirst<ModeSelection>();
  // Ends on 1 after the two others, so buttons 2 and 3 have to give up the size and the material
  // they got when they were chosen.
  for (int mode : {2, 3, 1}) m.ModeSelected(mode);
  // Half a second lets the buttons finish growing or shrinking to their final scale.
  engine.RunSeconds(0.5, kDt);
  EXPECT_EQ(m.loadingScreen->sceneToLoad, "ToonEnv");
  for (std::size_t i = 0; i < 3; ++i) {
    const float scale = m.buttons[i]->Object().GetTransform().LocalScale().x;
    // Buttons are indexed from 0, so environment 1 is index 0, the only one at 1.2 with a material
    // set.
    EXPECT_NEAR(scale, i == 0 ? 1.2f : 1.0f, 1e-3f) << i;
    EXPECT_EQ(m.buttons[i]->material != nullptr, i == 0) << i;
  }
}

TEST_F(MenuTest, LocksFollowTheOpenLevel) {
  struct Case {
    int open;
    bool lock2, lock3;
    // Whether the next button can be pressed after choosing environment 2 or 3. It is the opposite
    // of the lock: with open level 2, environment 2 can be entered and 3 cannot.
    bool enter2, enter3;
  };
  for (const Case c : {Case{1, true, true, false, false}, Case{2, false, true, true, false}, Case{3, false, false, true, true}}) {
    SCOPED_TRACE(c.open);
    PlayerStore::SetOpenLevelNumber(c.open);
    if (engine.Scenes().SceneCount() == 0) Install();
    engine.Scenes().Load("ModeSelection");
    engine.RunFrames(2, kDt);
    ModeSelection& m = *engine.FindFirst<ModeSelection>();
    // There is no lock for environment 1, so envLock[0] belongs to environment 2 and envLock[1] to
    // environment 3.
    EXPECT_EQ(m.envLock[0]->ActiveSelf(), c.lock2);
    EXPECT_EQ(m.envLock[1]->ActiveSelf(), c.lock3);
    m.ModeSelected(2);
    EXPECT_EQ(m.nextButton->Interactable(), c.enter2);
    m.ModeSelected(3);
    EXPECT_EQ(m.nextButton->Interactable(), c.enter3);
  }
}

TEST_F(MenuTest, NextBeforeAnyChoiceEntersTheStoredEnvironment) {
  PlayerStore::SetOpenLevelNumber(3);
  // The stored mode is the only source of the target here, as no environment button is pressed
  // before Next.
  PlayerStore::SetMode(2);
  AnalyticsSdk::Initialize();  // as the main menu leaves it
  Open("ModeSelection");
  Press("Canvas/NextButton");
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "RobotEnv");
  // Asserted before front() is used, which is undefined on an empty list.
  ASSERT_FALSE(AnalyticsSdk::DesignIds().empty());
  EXPECT_EQ(AnalyticsSdk::DesignIds().front(), "EnvSelection:EnvSelected:2") << "the event names the city that was entered";
}

class LevelListTest : public MenuTest {
 protected:
  // Opens the level list from the environment screen with levels 1 to openLevel unlocked. The
  // store is written before the scene loads, because the locks are set when the list is built. The
  // boot scene does not run on this path.
  LevelSelection& OpenList(int openLevel, const ServicesConfig& config = {}) {
    PlayerStore::SetOpenLevelNumber(openLevel);
    Install(config);
    engine.Scenes().Load("ModeSelection");
    engine.RunFrames(2, kDt);
    Press("Canvas/LevelsButton");
    engine.RunFrames(2, kDt);
    return *engine.FindFirst<LevelSelection>();
  }
  bool Locked(int level) { return engine.FindByPath(LevelPath(level) + "/Lock")->ActiveSelf(); }
  // Tells whether the level carries the video icon, which marks it as one that a rewarded video
  // can open.
  bool Offered(int level) { return engine.FindByPath(LevelPath(level) + "/VideoIcon")->ActiveSelf(); }
  static std::string LevelPath(int level) { return "Canvas/LevelList/Scroll/Content/Level" + std::to_string(level); }
};

TEST_F(LevelListTest, OpenLevelFourLocksFiveToTenAndOnlyOpenLevelsCanBePlayed) {
  LevelSelection& list = OpenList(4);
  // With open level 4 the locks must be hidden on 1 to 4 and shown on 5 to 10.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(Locked(n), n > 4) << n;
  EXPECT_FALSE(list.nextButton->Interactable()) << "nothing chosen yet";
  Press(LevelPath(5));
  EXPECT_FALSE(list.nextButton->Interactable());
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 1) << "a locked level is not stored";
  EXPECT_TRUE(Shown("Canvas/LevelList/WatchAd")) << "its video offer opens";
  Press("Canvas/LevelList/WatchAd/Card/NoButton");
  Press(LevelPath(3));
  EXPECT_TRUE(list.nextButton->Interactable());
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 3);
  PlayerStore::SetOpenLevelNumber(1);
  // The list keeps its own copy of the open level, so it is lowered along with the store.
  list.OpenLevels = 1;
  Press(LevelPath(1));
  EXPECT_TRUE(list.nextButton->Interactable()) << "level 1 is always usable";
}

TEST_F(LevelListTest, AVideoOnTheNextLockedLevelOpensItAndTheLockStaysUntilRebuilt) {
  ServicesConfig config;
  config.ads.rewarded.viewer = ViewerAction::WatchToEnd;
  config.ads.rewarded.duration = 1;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  PlayerStore::SetOpenLevelNumber(4);
  // Installs by hand instead of through OpenList, because the boot scene has to run first here:
  // without a started facade there would be no video to watch.
  Install(config);
  engine.Scenes().Load(0);
  engine.RunSeconds(7, kDt);  // the facade starts and loads its ads
  engine.Scenes().Load("ModeSelection");
  engine.RunFrames(2, kDt);
  Press("Canvas/LevelsButton");
  engine.RunFrames(2, kDt);
  Press(LevelPath(5));
  Press("Canvas/LevelList/WatchAd/Card/YesButton");
  // The video lasts one second, so the reward has come by now and the open level has gone from 4
  // to 5.
  engine.RunSeconds(2, kDt);
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), 5);
  EXPECT_FALSE(Shown("Canvas/LevelList/WatchAd"));
  EXPECT_FALSE(Offered(5));
  EXPECT_TRUE(Locked(5)) << "locks are only shown, never hidden, until the list is built again";
  // A second build of the list reads the stored 5, so level 5 loses its lock and level 6 becomes
  // the first locked one.
  engine.Scenes().Load("ModeSelection");
  engine.RunFrames(2, kDt);
  Press("Canvas/LevelsButton");
  engine.RunFrames(2, kDt);
  EXPECT_FALSE(Locked(5));
  EXPECT_TRUE(Locked(6));
}

TEST_F(LevelListTest, OfflineTheOfferShowsNoInternetAndOpensNothing) {
  OpenList(2);
  Device::SetReachable(false);
  Press(LevelPath(3));
  Press("Canvas/LevelList/WatchAd/Card/YesButton");
  EXPECT_TRUE(Shown("Canvas/LevelList/NoInternet"));
  // The open level must still be 2, since a refused offer pays nothing.
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), 2);
  Press("Canvas/LevelList/NoInternet/Card/OkButton");
  EXPECT_FALSE(Shown("Canvas/LevelList/NoInternet"));
}

TEST_F(LevelListTest, PlayLoadsTheChosenLevelInTheStoredCity) {
  // Mode 3 is the city RealEnv. The list decides the level only, and the city comes from this
  // stored value.
  PlayerStore::SetMode(3);
  OpenList(3);
  Press(LevelPath(2));
  Press("Canvas/LevelList/NextButton");
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "RealEnv");
  EXPECT_EQ(PlayerStore::GetCurrentLevelNumber(), 2);
}

TEST_F(LevelListTest, BackLoadsTheEnvironmentScreenAtOnce) {
  OpenList(1);
  Press("Canvas/LevelList/BackButton");
  // A single frame is enough, as this way back has no loading screen with its four-second wait.
  engine.Tick(kDt);
  EXPECT_EQ(Scene(), "ModeSelection");
  EXPECT_FALSE(Shown("Canvas/LevelList")) << "a fresh screen";
}

}  // namespace
}  // namespace rubble
