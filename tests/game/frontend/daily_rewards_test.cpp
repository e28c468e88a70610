// The daily rewards in the main menu: the first start, collecting a day, the countdown on the
// wall clock (while the menu runs and across a restart), the last day, the display text and a
// stored time that cannot be read.
#include "frontend_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <limits>

#include "game/core/player_store.h"
#include "game/scenes/menu/daily_rewards_popup.h"
#include "game/services/daily_reward_controller.h"
#include "game/services/time_system.h"
#include "platform/core/wall_clock.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Drives the daily rewards through the menu's buttons while the tests move a fixed wall clock by
// hand. Menu loads the scene, Collect presses a day, and the results are read from the day's look,
// the time text, the coins and the stored keys. Engine frames let the controller notice the clock
// but do not move it, so the time left is exact to the second. The restart test stands apart from
// the fixture because it needs two engines in turn over one settings folder.
constexpr std::int64_t kNoon = 1766491200;  // a fixed moment for the calendar clock

class DailyTest : public FrontEndTest {
 protected:
  DailyTest() {
    WallClock::SetFixed(kNoon);
    Daily_Reward_Controller::instance.Reset();
    Time_System::instance.Reset();
  }
  ~DailyTest() override { WallClock::Reset(); }
  // Installs the game on the first call only. A later call reloads the menu in the same engine
  // with the same store, which stands for coming back to it.
  void Menu() {
    if (engine.Scenes().SceneCount() == 0) Install();
    engine.Scenes().Load("MainMenu");
    engine.RunFrames(3, kDt);
  }
  // Joins the names of the active markers, so "Active" also proves that the other two are off; two
  // at once would give "ActiveCollected". ActiveSelf ignores the parents, so this works while the
  // pop-up is closed.
  std::string DayLook(int d) {
    const std::string base = "Canvas/DailyRewards/Card/Day" + std::to_string(d) + "/";
    std::string look;
    for (const char* l : {"InActive", "Active", "Collected"})
      if (engine.FindByPath(base + l)->ActiveSelf()) look += l;
    return look;
  }
  void Collect(int d) { Press("Canvas/DailyRewards/Card/Day" + std::to_string(d)); }
  std::string TimeText() { return engine.FindByPath("Canvas/DailyRewards/Card/Time")->GetComponent<Text>()->text; }
};

TEST_F(DailyTest, FirstStartOpensThePopUpWithDayOneClaimable) {
  Menu();
  EXPECT_TRUE(Shown("Canvas/DailyRewards"));
  EXPECT_EQ(DayLook(1), "Active");
  for (int d = 2; d <= 10; ++d) EXPECT_EQ(DayLook(d), "InActive") << d;
  EXPECT_EQ(store.GetInt("Day1_unlock"), 1);
  // TryGetInt tells a stored 0 from a missing key, so this proves that the first start writes the
  // keys.
  for (int d = 2; d <= 10; ++d) EXPECT_EQ(store.TryGetInt(Daily_Reward_Controller::UnlockKey(d)), std::optional<int>(0)) << d;
  for (int d = 1; d <= 10; ++d) EXPECT_EQ(store.TryGetInt(Daily_Reward_Controller::CollectedKey(d)), std::optional<int>(0)) << d;
  EXPECT_EQ(TimeText(), "Claim");
  Do({{"cmd", "key"}, {"name", "escape"}});
  EXPECT_FALSE(Shown("Canvas/ExitPanel")) << "the pop-up is up";
}

// A countdown started at the end of the clock's range with the longest duration overflowed its
// end time; the end now stops at the last moment the clock can show, and its text reads back.
TEST_F(DailyTest, CountdownStartedAtTheEndOfTheClockRangeEndsThereWithoutOverflow) {
  Menu();
  Time_System* t = Time_System::instance.Get();
  ASSERT_NE(t, nullptr);
  WallClock::SetFixed(WallClock::kLatest - 5);
  t->hours = std::numeric_limits<int>::max();
  t->minutes = std::numeric_limits<int>::max();
  t->seconds = std::numeric_limits<int>::max();
  t->start_timer();
  EXPECT_EQ(t->endtime, WallClock::kLatest);
  EXPECT_EQ(WallClock::Parse(store.GetString("endtime")), WallClock::kLatest) << store.GetString("endtime");
  engine.RunFrames(3, kDt);
  EXPECT_EQ(store.GetInt("Inprogress"), 1) << "still counting down";
}

TEST_F(DailyTest, CollectingPaysOnceAndTheNextDayOpensWhenTheClockPassesTheEnd) {
  Menu();
  Collect(1);
  // The second press on the same day must pay nothing: the balance below is 1000, not 2000.
  Collect(1);
  engine.RunSeconds(1.5, kDt);
  EXPECT_EQ(PlayerStore::GetCoins(), 1000);
  EXPECT_EQ(DayLook(1), "Collected");
  EXPECT_EQ(store.GetInt("Inprogress"), 1);
  EXPECT_EQ(store.GetString("Firsttime"), "no");
  EXPECT_EQ(store.GetString("starttime"), WallClock::Format(kNoon));
  EXPECT_EQ(store.GetString("endtime"), WallClock::Format(kNoon + 24 * 3600));
  EXPECT_EQ(TimeText(), "1d 0h ");
  // Takes 3907 s off 86400 and leaves 82493 s, which is 22 h, 54 min and 53 s.
  WallClock::Advance(3600 + 5 * 60 + 7);
  engine.Tick(kDt);
  EXPECT_EQ(TimeText(), "22:54:53");
  EXPECT_EQ(DayLook(2), "InActive");

  // 23 hours are 82800 s, 307 more than were left.
  WallClock::Advance(23 * 3600);  // past the end
  engine.RunFrames(2, kDt);
  EXPECT_EQ(DayLook(2), "Active");
  EXPECT_EQ(store.GetInt("Days"), 2);
  EXPECT_EQ(store.GetString("RewardGiven"), "yes");
  EXPECT_EQ(store.GetInt("Inprogress"), 0);
  EXPECT_TRUE(Shown("Canvas/DailyGlow"));
  Collect(2);
  // Read without a frame in between, so the press itself must credit the 2000 of day 2.
  EXPECT_EQ(PlayerStore::GetCoins(), 3000);
}

TEST_F(DailyTest, ACountdownThatEndedWhileTheGameWasClosedOpensTheNextDayAtStart) {
  Menu();
  Collect(1);
  engine.Scenes().Load("ModeSelection");  // the menu is left...
  engine.RunFrames(2, kDt);
  WallClock::Advance(25 * 3600);  // ...and a day goes by
  Menu();
  EXPECT_EQ(DayLook(1), "Collected");
  EXPECT_EQ(DayLook(2), "Active");
  EXPECT_FALSE(Shown("Canvas/DailyRewards")) << "after the first start the pop-up waits for its button";
  Press("Canvas/DailyButton");
  EXPECT_TRUE(Shown("Canvas/DailyRewards"));
  EXPECT_EQ(TimeText(), "Claim");
}

TEST_F(DailyTest, TheLastDayPaysAThousandAndStartsNoCountdown) {
  // The store is filled before the menu loads, because the controller takes its state from it at
  // the start. Days 1 to 9 are collected and day 10 is open.
  store.SetString("Firsttime", "no");
  store.SetInt("Days", 10);
  for (int d = 1; d <= 10; ++d) {
    store.SetInt(Daily_Reward_Controller::UnlockKey(d), 1);
    store.SetInt(Daily_Reward_Controller::CollectedKey(d), d < 10 ? 1 : 0);
  }
  Menu();
  EXPECT_EQ(DayLook(10), "Active");
  Press("Canvas/DailyButton");
  Collect(10);
  engine.RunFrames(2, kDt);
  EXPECT_EQ(PlayerStore::GetCoins(), 1000);
  EXPECT_EQ(store.GetInt("Inprogress"), 0);
  EXPECT_EQ(DayLook(10), "Collected");
}

TEST_F(DailyTest, EveryDayPaysItsCoins) {
  int expected = 0;
  Menu();
  for (int d = 1; d <= 10; ++d) {
    SCOPED_TRACE(d);
    ASSERT_EQ(DayLook(d), "Active");
    Collect(d);
    expected += Daily_Reward_Controller::kRewards[static_cast<std::size_t>(d - 1)];
    EXPECT_EQ(PlayerStore::GetCoins(), expected);
    // Lands exactly on the end of the countdown, not past it, so reaching the end must already
    // open the next day.
    WallClock::Advance(24 * 3600);
    engine.RunFrames(2, kDt);
  }
  // The loop takes its amounts from kRewards; this sum of 30700, written out, catches a change to
  // the table.
  EXPECT_EQ(expected, 1000 + 2000 + 3000 + 4000 + 5000 + 6000 + 7000 + 800 + 900 + 1000);
}

TEST_F(DailyTest, DisplayTextHasNoLeadingZeros) {
  struct Case {
    double total;
    const char* text;
  };
  // Below a day the text is h:m:s with fractions cut off, so 42.9 gives 0:0:42. From 86400 s on it
  // shows days and hours, with a trailing space, and drops the rest.
  for (const Case c : {Case{3600 + 5 * 60 + 7, "1:5:7"}, Case{42.9, "0:0:42"}, Case{23 * 3600 + 59 * 60 + 59, "23:59:59"},
                       Case{86400, "1d 0h "}, Case{2 * 86400 + 3 * 3600 + 1, "2d 3h "}}) {
    EXPECT_EQ(Time_System::DisplayText(c.total), c.text) << c.total;
  }
}

// The countdown display says in its debug lines whether the remaining time it opened with was
// down to minutes or seconds, and marks every pass of the clock text ("inupd"); a day or more
// logs neither.
TEST_F(DailyTest, CountdownDisplayLogsItsScaleAndEachUpdateBelowADay) {
  struct Case {
    int hours, minutes, seconds;
    const char* scale;  // nullptr: no scale line
    bool updates;
  };
  for (const Case c : {Case{24, 0, 0, nullptr, false}, Case{1, 5, 0, nullptr, true}, Case{0, 5, 7, "in minutes", true},
                       Case{0, 0, 42, "in seconds", true}}) {
    SCOPED_TRACE(std::to_string(c.hours) + "h " + std::to_string(c.minutes) + "m " + std::to_string(c.seconds) + "s");
    store.DeleteAll();
    Menu();
    Time_System* t = Time_System::instance.Get();
    ASSERT_NE(t, nullptr);
    t->hours = c.hours;
    t->minutes = c.minutes;
    t->seconds = c.seconds;
    Log::Clear();
    Collect(1);  // the pop-up stays open, so its countdown display runs
    engine.RunFrames(3, kDt);
    int minutes = 0, seconds = 0, updates = 0;
    for (const auto& l : Log::Lines()) {
      if (l.level != LogLevel::Info) continue;
      minutes += l.text == "in minutes";
      seconds += l.text == "in seconds";
      updates += l.text == "inupd";
    }
    const std::string scale = c.scale ? c.scale : "";
    EXPECT_EQ(minutes > 0, scale == "in minutes");
    EXPECT_EQ(seconds > 0, scale == "in seconds");
    EXPECT_EQ(updates > 0, c.updates);
    if (c.scale) {
      EXPECT_EQ(std::max(minutes, seconds), updates) << "one scale line per pass";
    }
  }
}

TEST_F(DailyTest, AStoredTimeThatCannotBeReadCountsAsEnded) {
  store.SetString("Firsttime", "no");
  store.SetInt("Days", 1);
  store.SetInt("Day1_unlock", 1);
  store.SetInt("Day1_collected", 1);
  store.SetInt("Inprogress", 1);
  store.SetString("starttime", "23/12/2026 noon");
  store.SetString("endtime", "tomorrow");
  Menu();
  EXPECT_EQ(DayLook(2), "Active");
  bool warned = false;
  // The warning has to quote the unreadable text, so that the log shows which value was at fault.
  for (const auto& l : Log::Lines()) warned |= l.level == LogLevel::Warning && l.text.find("tomorrow") != std::string::npos;
  EXPECT_TRUE(warned);
}

// Two runs of the game over one settings file: the countdown started in the first ends while
// the game is closed, and the second run opens day 2 at once.
TEST(DailyRestart, ACountdownThatEndedWhileClosedOpensTheNextDayInTheNextRun) {
  constexpr double kDt = 1.0 / 60.0;
  Log::SetConsoleEcho(false);
  test::TempDir dir;
  SettingsStoreOptions options;
  options.directory = dir.Path();
  WallClock::SetFixed(kNoon);
  // Each call is one run of the game: a new store over the same folder and a new engine. The store
  // is created before the engine and outlives it, so it can be flushed after the engine is gone.
  // The wall clock is static and keeps its time between the runs.
  auto run = [&](const std::function<void(Engine&)>& body) {
    ResetServices();
    auto store = std::make_unique<SettingsStore>(options);
    {
      Engine engine;
      test::ResetFrontEndStatics();
      engine.AddSystem(std::make_unique<ServicesSystem>(ServicesConfig{}));
      UiSystem::Ensure();
      RegisterGameTypes();
      InstallGame(engine, GameOptions{});
      engine.Scenes().Load("MainMenu");
      engine.RunFrames(3, kDt);
      body(engine);
      test::ResetFrontEndStatics();
    }
    // Writes the settings to the folder, from which the next run's store reads them.
    store->Flush();
  };
  run([](Engine& e) {
    e.FindByPath("Canvas/DailyRewards/Card/Day1")->GetComponent<Button>()->Press();
    e.RunSeconds(1.2, kDt);
    EXPECT_EQ(PlayerStore::GetCoins(), 1000);
  });
  WallClock::Advance(25 * 3600);  // the game stays closed for a day and an hour
  run([](Engine& e) {
    EXPECT_TRUE(e.FindByPath("Canvas/DailyRewards/Card/Day1/Collected")->ActiveSelf());
    EXPECT_TRUE(e.FindByPath("Canvas/DailyRewards/Card/Day2/Active")->ActiveSelf()) << "open one frame after the start";
    EXPECT_EQ(SettingsStore::Current().GetInt("Days"), 2);
    // Opening day 2 pays nothing by itself; the coins are still those of day 1.
    EXPECT_EQ(PlayerStore::GetCoins(), 1000);
  });
  // No fixture cleans up after this test, so it puts the clock, the services and the console echo
  // back itself.
  WallClock::Reset();
  ResetServices();
  Log::SetConsoleEcho(true);
}

// The countdown file: a pipe in its place once hung the start, 4294967301 hours read as 5, and a
// file holding null or a list was taken as no file at all without a word.
TEST(DailyRewardSettingsFile, BadFilesAndFieldsAreWarnedAboutAndTheBuiltInValuesUsed) {
  Log::SetConsoleEcho(false);
  test::TempDir dir;
  const DailyRewardSettings defaults;
  const std::filesystem::path pipe = dir.Path() / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  {
    LogCapture log;
    EXPECT_EQ(LoadDailyRewardSettings(pipe).hours, defaults.hours);
    EXPECT_TRUE(log.Contains(pipe.string() + ": is not a regular file; using the built-in values (a 24-hour countdown)",
                             LogLevel::Warning));
  }
  const struct {
    const char* text;
    const char* warning;  // after "<file>: "
    int hours, minutes;
  } cases[] = {
      {"null", "must hold a JSON object, not null; using the built-in values (a 24-hour countdown)", 24, 0},
      {"[1, 2]", "must hold a JSON object, not array; using the built-in values (a 24-hour countdown)", 24, 0},
      {R"({"countdownHours": 4294967301, "countdownMinutes": 30})",
       "\"countdownHours\" must be a whole number from 0 to 8760, not 4294967301; using the built-in value", 24, 30},
      {R"({"countdownHours": 2, "countdownMinutes": 60})",
       "\"countdownMinutes\" must be a whole number from 0 to 59, not 60; using the built-in value", 2, 0},
      {R"({"countdownHours": 1, "rewardLock": 5})", "\"rewardLock\" must be a text, not 5; using the built-in value", 1, 0},
  };
  const std::filesystem::path file = dir.Path() / "daily_rewards.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(file, std::ios::trunc) << c.text;
    LogCapture log;
    const DailyRewardSettings s = LoadDailyRewardSettings(file);
    EXPECT_EQ(s.hours, c.hours);
    EXPECT_EQ(s.minutes, c.minutes);
    EXPECT_EQ(s.lock, defaults.lock);
    EXPECT_TRUE(log.Contains(file.string() + ": " + c.warning, LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
  Log::SetConsoleEcho(true);
}

}  // namespace
}  // namespace rubble
