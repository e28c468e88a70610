/*
 * Drives the level countdown through the real gameplay HUD and checks both the clock itself and
 * what the player sees of it. Hud() builds the screen and runs one frame, the tests then advance
 * the engine, and the results are read from the Timer statics and from the HUD's texts and panels.
 * Those statics belong to no single HUD, so a value can carry over from one test to the next
 * unless it is set again. The last test needs no HUD: it loads settings files, good and bad, and
 * checks the fallback to built-in values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/game_fixture.h"
#include "game/core/gameplay_settings.h"
#include "game/core/timer.h"
#include "game/frontend/register.h"
#include "game/frontend/tutorial.h"
#include "platform/ui/button.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

TEST(TimerFormat, MinutesAndSecondsTwoDigitsEach) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case c : {Case{75.4f, "01:15"}, Case{0.0f, "00:00"}, Case{0.4f, "00:00"}, Case{59.99f, "00:59"},
                       Case{60.0f, "01:00"}, Case{180.0f, "03:00"}, Case{3599.5f, "59:59"}, Case{6000.0f, "100:00"}})
    EXPECT_EQ(Timer::Format(c.seconds), c.text) << c.seconds;
}

class Countdown : public test::GameTest {
 protected:
  /// firstLevel: the first-shot hints are still to be acknowledged (a new player).
  GameplayHud Hud(float seconds, bool start = true, bool firstLevel = false) {
    // Marks all four hints as acknowledged before the HUD is built; otherwise the first hint would
    // be up and hold the countdown.
    if (!firstLevel)
      for (int i = 0; i < 4; ++i) store.SetInt(TutorialManager::Key(i), 1);
    HudOptions o;
    o.countdownSeconds = seconds;
    o.startCountdown = start;
    GameplayHud hud = BuildGameplayHud(engine, o);
    // This first frame already takes a little off a running clock, which is why a countdown of 30
    // reads 00:29 afterwards.
    engine.Tick();
    return hud;
  }
};

TEST_F(Countdown, StartsWithTheLevelAndShowsTheClock) {
  GameplayHud hud = Hud(75.4f);
  EXPECT_TRUE(Timer::timerIsRunning);
  EXPECT_EQ(hud.timeText->text, "01:15");
  // About 75.4 - 16 = 59.4 seconds are left, which shows as 00:59.
  engine.RunSeconds(16);
  EXPECT_EQ(hud.timeText->text, "00:59");
}

TEST_F(Countdown, StandsStillAtTimeScaleZero) {
  GameplayHud hud = Hud(30);
  Time::SetScale(0);
  engine.RunSeconds(10);
  EXPECT_NEAR(Timer::timeRemaining, 30.0f, 0.05f);
  EXPECT_EQ(hud.timeText->text, "00:29");
}

// What asks the player something over the city holds the countdown: the purchase pop-ups, the
// coin video offer, and the hints before the first shot. Pressed through the buttons.
TEST_F(Countdown, HeldWhileTheGameAsksThePlayerSomethingOverTheCity) {
  RegisterFrontendTypes();  // the hints' OK buttons reach the tutorial chain by name
  GameplayHud hud = Hud(60, true, /*firstLevel=*/true);
  // A failed ASSERT_NE leaves only this lambda, so the test itself goes on. The frame after the
  // press lets its effect reach the timer before the next check.
  auto press = [&](const char* path) {
    SceneObject* o = engine.FindByPath(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<Button>()->Press();
    engine.Tick();
  };
  // Measures how far the countdown moved: near zero means held, near the given seconds means
  // running.
  auto passes = [&](double seconds) {
    const float before = Timer::timeRemaining;
    engine.RunSeconds(seconds);
    return before - Timer::timeRemaining;
  };
  ASSERT_TRUE(hud.timer->Held()) << "the first hint is up";
  // The tolerance is smaller than one 60 Hz frame of about 0.017 s, so not even a single frame may
  // slip through while held.
  EXPECT_NEAR(passes(5), 0.0f, 1e-4f);
  EXPECT_EQ(hud.timeText->text, "01:00");
  // The three hints before the first shot, each acknowledged with its OK.
  for (const char* hint : {"Canvas/Hints/SelectAttack/OkButton", "Canvas/Hints/ChooseMissile/OkButton",
                           "Canvas/Hints/TapBuilding/OkButton"})
    press(hint);
  EXPECT_FALSE(hud.timer->Held()) << "the drag hint comes after the first shot";
  EXPECT_NEAR(passes(2), 2.0f, 0.05f);

  ASSERT_FALSE(hud.lockButtons.empty());
  const std::string lock = hud.lockButtons[0]->Path();
  press(lock.c_str());
  ASSERT_TRUE(hud.purchasePopUp->ActiveSelf());
  EXPECT_NEAR(passes(3), 0.0f, 1e-4f) << "the buy question";
  press("Canvas/PurchasePopUp/CancelButton");
  EXPECT_NEAR(passes(1), 1.0f, 0.05f);
  // This panel and the video offer are switched on directly, not through a button: the hold
  // depends on the panel being active, however it was opened.
  hud.notEnoughCoins->SetActive(true);
  EXPECT_NEAR(passes(1), 0.0f, 1e-4f) << "not enough coins";
  hud.notEnoughCoins->SetActive(false);
  ASSERT_TRUE(hud.coins->watchAd);
  hud.coins->watchAd->SetActive(true);
  EXPECT_NEAR(passes(1), 0.0f, 1e-4f) << "the coin video offer";
}

TEST_F(Countdown, ZeroShowsTimeUpThenTheFailurePanel) {
  GameplayHud hud = Hud(1.0f);
  engine.RunSeconds(1.1);
  EXPECT_TRUE(hud.timeUp->ActiveSelf());
  EXPECT_FALSE(Timer::timerIsRunning);
  // The run goes 0.1 s past the end, so an exact zero shows that the remainder is clamped and does
  // not turn negative.
  EXPECT_EQ(Timer::timeRemaining, 0.0f);
  EXPECT_FALSE(hud.levelFailed->ActiveSelf()) << "the failure waits 2 s";
  engine.RunSeconds(2.1);
  EXPECT_TRUE(hud.levelFailed->ActiveSelf());
}

TEST_F(Countdown, NotStartedWithTheLevelItWaitsForTheResumeButton) {
  // The static may still hold time from an earlier test. Hud() is told not to start, so its 60
  // seconds never reach timeRemaining and this zero is what the later start finds.
  Timer::timeRemaining = 0;
  GameplayHud hud = Hud(60, false);
  EXPECT_FALSE(Timer::timerIsRunning);
  engine.RunSeconds(3);
  EXPECT_FALSE(hud.timeUp->ActiveSelf());
  Timer::timerIsRunning = true;  // what the resume button does
  engine.Tick();
  EXPECT_TRUE(hud.timeUp->ActiveSelf()) << "a countdown that was never given time runs out at once";
}

TEST_F(Countdown, WinStopsTheCountdown) {
  GameplayHud hud = Hud(5);
  hud.manager->LevelComplete();
  // With the time scale at 1, six seconds would use up the five on the clock, so the panels stay
  // hidden because the win stopped the countdown and not because time stood still.
  Time::SetScale(1);
  engine.RunSeconds(6);
  EXPECT_FALSE(hud.timeUp->ActiveSelf());
  EXPECT_FALSE(hud.levelFailed->ActiveSelf());
}

TEST(GameplaySettingsFile, ReadsTheShippedFileAndFallsBackOnBadOnes) {
  Log::SetConsoleEcho(false);
  const GameplaySettings shipped = GameplaySettings::Load(GameplaySettings::DefaultFile());
  EXPECT_FALSE(shipped.attackPrices.empty());
  // Levels count from 1, and a level past the end of the list gets the last entry.
  EXPECT_EQ(shipped.CountdownFor(1), shipped.countdownSeconds.front());
  EXPECT_EQ(shipped.CountdownFor(99), shipped.countdownSeconds.back());

  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rubble-gameplay-settings";
  std::filesystem::create_directories(dir);
  const GameplaySettings defaults;
  struct Case {
    const char* content;
    const char* error;
  };
  // 4294967297 is 2^32 + 1 and would wrap to a valid 1 in 32 bits; 18446744073709551615 is 2^64 -
  // 1; 1e39 is beyond the largest float. One bad entry rejects its whole list, so the valid 300
  // and 60 beside bad values are dropped too.
  for (const Case c : {Case{"{ not json", "is not valid JSON; using the built-in values"}, Case{"{\"countdownSeconds\": [60, -1]}", "countdownSeconds"},
                       Case{"{\"attackPrices\": [\"free\"]}", "attackPrices"}, Case{"{\"testBuildings\": 0}", "testBuildings"},
                       // Wrapped whole numbers and non-finite seconds were once taken.
                       Case{"{\"testBuildings\": 4294967297}",
                            "\"testBuildings\" must be a whole number from 1 to 1000, not 4294967297; using the built-in value"},
                       Case{"{\"attackPrices\": [300, 18446744073709551615]}", "\"attackPrices\""},
                       Case{"{\"countdownSeconds\": [1e39]}", "\"countdownSeconds\""},
                       Case{"{\"countdownSeconds\": {\"level1\": 60}}", "\"countdownSeconds\" must be a non-empty list"}}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file. Each case overwrites the one before.
    std::ofstream(dir / "gameplay.json") << c.content;
    // A fresh capture for each case keeps the count of exactly one message to this load alone.
    LogCapture log;
    const GameplaySettings s = GameplaySettings::Load(dir / "gameplay.json");
    // A bad file is an error; a bad field is a warning (the rest of the file is used).
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1u) << c.content;
    EXPECT_TRUE(log.ContainsText(c.error)) << c.content;
    EXPECT_EQ(s.countdownSeconds, defaults.countdownSeconds);
    EXPECT_EQ(s.attackPrices, defaults.attackPrices);
  }
  // Unusable files are named for what they are (a folder once aborted the game at start).
  std::filesystem::create_directories(dir / "folder.json");
  for (const auto& [file, what] : {std::pair{dir / "missing.json", "does not exist"},
                                   std::pair{dir / "folder.json", "is a directory, not a file"},
                                   std::pair{std::filesystem::path("/dev/null"), "is not a regular file"}}) {
    LogCapture log;
    const GameplaySettings s = GameplaySettings::Load(file);
    EXPECT_TRUE(log.ContainsText(file.string() + ": " + what + "; using the built-in values")) << file;
    EXPECT_EQ(s.countdownSeconds, defaults.countdownSeconds);
  }
  std::filesystem::remove_all(dir);
  Log::SetConsoleEcho(true);
}

}  // namespace
}  // namespace rubble
