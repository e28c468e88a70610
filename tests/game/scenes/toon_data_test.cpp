// The designer data of the toon city: the shipped files load and make sense, and a bad file is
// reported with its name and replaced by the built-in values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/scenes/city/city_data.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

// Runs the level and attack loaders on the shipped JSON, on broken JSON written to a temporary
// file, and on paths that are not regular files. A failed load still returns a full set, so the
// failure tests check two things: the error text in the log, and the size of the fallback, ten
// levels or eight templates. A LogCapture has to exist before the load whose lines it is asked
// about. The fixture mutes the console echo for the length of a test, since many of these errors
// are expected.
class ToonDataTest : public ::testing::Test {
 protected:
  ToonDataTest() { Log::SetConsoleEcho(false); }
  ~ToonDataTest() override {
    Log::SetConsoleEcho(true);
    // Tests that never call Write have no file here; remove then returns false instead of
    // throwing.
    std::filesystem::remove(badFile);
  }
  std::filesystem::path Write(const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // loader opens the path. Opening also truncates, so each case in a loop replaces the previous
    // one's text.
    std::ofstream(badFile) << text;
    return badFile;
  }
  // One file per test and process: test cases run in parallel processes.
  std::filesystem::path badFile =
      std::filesystem::temp_directory_path() /
      ("rubble_toon_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
       std::to_string(::getpid()) + ".json");
};

/// An error line containing text (log lines are whole sentences naming the file).
bool HasError(const LogCapture& log, const std::string& text) {
  // The severity must match too: a warning with the same text does not count.
  for (const LogLine& l : log.Lines())
    if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Gives 0 for a level without buildings.
int MaxFloors(const LevelPlan& l) {
  int m = 0;
  for (const auto& b : l.buildings) m = std::max(m, b.floors);
  return m;
}

TEST_F(ToonDataTest, ShippedLevelsHaveTenGrowingLevelsWithMatchingTotals) {
  LogCapture log;
  const LevelSet set = LoadLevelSet(DataDir() / "levels" / "toon_levels.json");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  ASSERT_EQ(set.levels.size(), 10u);
  for (std::size_t i = 0; i < set.levels.size(); ++i) {
    const LevelPlan& l = set.levels[i];
    SCOPED_TRACE("level " + std::to_string(l.level));
    // Levels are numbered from 1 in file order, so index 0 must hold level 1.
    EXPECT_EQ(l.level, static_cast<int>(i) + 1);
    EXPECT_EQ(l.totallBuildings, static_cast<float>(l.buildings.size()));
    // The first level has no predecessor to compare with. After it the building count must rise at
    // every step, while the tallest building may stay the same height.
    if (i > 0) {
      EXPECT_GT(l.buildings.size(), set.levels[i - 1].buildings.size());
      EXPECT_GE(MaxFloors(l), MaxFloors(set.levels[i - 1]));
    }
  }
  // The loop accepts equal heights throughout, so this is what demands that the last level is
  // taller than the first.
  EXPECT_GT(MaxFloors(set.levels.back()), MaxFloors(set.levels.front()));
}

TEST_F(ToonDataTest, ShippedAttacksAreSixMissilesThenTwoMeteors) {
  LogCapture log;
  const AttackSet set = LoadAttackSet(DataDir() / "attacks" / "missiles.json");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(set.templates.size(), 8u);
  // Indices 0 to 5 must be missiles, 6 and 7 meteors.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(set.templates[i].meteor, i >= 6) << i;
  EXPECT_FLOAT_EQ(set.launcher.velocity, 1000);
  EXPECT_EQ(set.launcher.poolSize, 10);
}

TEST_F(ToonDataTest, BadLevelFilesAreNamedAndReplacedByTheBuiltInLevels) {
  // Only the inner part of a level, without braces, so that cases can splice it in after a total.
  // The "no total" case uses it alone, which leaves the total as the one thing absent.
  const std::string good = R"("buildings":[{"shape":"tower","lot":[0,0,0],"floors":4}])";
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"not json", "{levels: [", "not valid JSON"},
      {"no levels", R"({"city":{}})", "missing \"levels\""},
      {"no total", R"({"levels":[{)" + good + "}]}", "missing \"totallBuildings\""},
      {"unknown shape", R"({"levels":[{"totallBuildings":1,"buildings":[{"shape":"dome","lot":[0,0,0]}]}]})",
       "level 1, building 1: \"shape\" must be one of \"tower\", \"lshape\", \"stepped\", \"twin\", \"spire\", not \"dome\""},
      {"lot outside", R"({"levels":[{"totallBuildings":1,"buildings":[{"shape":"tower","lot":[9,0,0]}]}]})", "outside the city"},
      {"lot in park", R"({"city":{"parks":[[0,0]]},"levels":[{"totallBuildings":1,)" + good + "}]}", "is in a park"},
      {"floors", R"({"levels":[{"totallBuildings":1,"buildings":[{"shape":"tower","lot":[0,0,0],"floors":0}]}]})", "\"floors\""},
      {"order", R"({"levels":[{"level":2,"totallBuildings":1,)" + good + "}]}", "numbered"},
      // Whole numbers past 32 bits once wrapped silently (4294967297 read as 1).
      {"floors wrap", R"({"levels":[{"totallBuildings":1,"buildings":[{"shape":"tower","lot":[0,0,0],"floors":4294967297}]}]})",
       "level 1, building 1: \"floors\" must be a whole number from 1 to 40, not 4294967297"},
      {"lot wraps", R"({"levels":[{"totallBuildings":1,"buildings":[{"shape":"tower","lot":[4294967296,0,0]}]}]})",
       "level 1, building 1: lot [4294967296,0,0] is outside the city"},
      {"park wraps", R"({"city":{"parks":[[4294967296,1]]},"levels":[{"totallBuildings":1,)" + good + "}]}", "each park"},
      // Objects where lists belong, and the other way round, were taken as empty or as defaults.
      {"parks object", R"({"city":{"parks":{"a":[1,1]}},"levels":[{"totallBuildings":1,)" + good + "}]}",
       "city: \"parks\" must be a list, not object"},
      {"city list", R"({"city":[4,4],"levels":[{"totallBuildings":1,)" + good + "}]}", "city must be an object, not array"},
      {"level list", R"({"levels":[[1,2]]})", "level 1 must be an object, not array"},
      {"building number", R"({"levels":[{"totallBuildings":1,"buildings":[7]}]})", "level 1, building 1 must be an object"},
      {"file list", R"([{"levels":[]}])", "must hold a JSON object, not array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so an error logged by an earlier case cannot satisfy this
    // one.
    LogCapture log;
    const LevelSet set = LoadLevelSet(Write(c.text));
    EXPECT_TRUE(HasError(log, badFile.string()));
    EXPECT_TRUE(HasError(log, c.message));
    EXPECT_TRUE(HasError(log, "using the built-in levels"));
    // No case text holds more than one level, so ten can only come from the built-in set.
    ASSERT_EQ(set.levels.size(), 10u);
    EXPECT_EQ(set.levels[0].totallBuildings, static_cast<float>(set.levels[0].buildings.size()));
  }
  const struct {
    std::filesystem::path file;
    const char* message;
  } unusable[] = {
      {"/nonexistent/levels.json", "/nonexistent/levels.json: does not exist; using the built-in levels"},
      {std::filesystem::temp_directory_path(), "is a directory, not a file; using the built-in levels"},
      {"/dev/null", "/dev/null: is not a regular file; using the built-in levels"},
  };
  for (const auto& u : unusable) {
    LogCapture log;
    EXPECT_EQ(LoadLevelSet(u.file).levels.size(), 10u) << u.file;
    // Checked before the attack loader runs on the same path, so the line found comes from the
    // level loader.
    EXPECT_TRUE(HasError(log, u.message)) << u.file;
    EXPECT_EQ(LoadAttackSet(u.file).templates.size(), 8u) << u.file;
  }
}

TEST_F(ToonDataTest, TotalThatDisagreesWithTheSetIsKeptWithAWarning) {
  LogCapture log;
  LevelSet set;
  std::string error;
  // Parses the text directly, with no file and no fallback: a wrong total must not make the parse
  // fail.
  ASSERT_TRUE(ParseLevelSet(R"({"levels":[{"totallBuildings":3,"buildings":[{"shape":"tower","lot":[0,0,0]}]}]})", set, error))
      << error;
  // The file's 3 stays, though only one building is listed.
  EXPECT_EQ(set.levels[0].totallBuildings, 3);
  EXPECT_TRUE(log.Contains("level 1: totallBuildings is 3 but the set has 1 buildings", LogLevel::Warning));
}

TEST_F(ToonDataTest, BadAttackFileFallsBackToBuiltInTemplates) {
  LogCapture log;
  // One meteor in the first slot breaks the missile rule, and the whole file is dropped: eight
  // templates come back, not one.
  const AttackSet set = LoadAttackSet(Write(R"({"templates":[{"name":"A","kind":"meteor"}]})"));
  EXPECT_TRUE(HasError(log, "the first six templates must be missiles"));
  ASSERT_EQ(set.templates.size(), 8u);
  EXPECT_TRUE(set.templates[6].meteor);
}

TEST_F(ToonDataTest, BadAttackValuesNameTheTemplateAndField) {
  // Holds five missiles and a trailing comma; each case using it appends the sixth. The count is
  // then valid, and an error about "template 6" means the appended entry, counting from 1.
  const std::string six = R"({"name":"M","kind":"missile"},{"name":"M","kind":"missile"},{"name":"M","kind":"missile"},)"
                          R"({"name":"M","kind":"missile"},{"name":"M","kind":"missile"},)";
  // The pool size 4294967306 is 2^32 + 10, which would wrap to an acceptable 10 in 32 bits. The
  // shake value 1e39 is beyond the largest float, about 3.4e38.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {R"({"launcher":{"poolSize":4294967306},"templates":[)" + six + R"({"name":"M","kind":"missile"}]})",
       "launcher: \"poolSize\" must be a whole number from 1 to 200, not 4294967306"},
      {R"({"launcher":[1000],"templates":[)" + six + R"({"name":"M","kind":"missile"}]})", "launcher must be an object, not array"},
      {R"({"templates":[)" + six + R"({"name":"M","kind":"missile","shakeForce":[1e39,0,0]}]})",
       "template 6: \"shakeForce\" must be three numbers from 0 to 100, not array"},
      {R"({"templates":{"first":{"name":"M","kind":"missile"}}})", "\"templates\" must be a non-empty list"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const AttackSet set = LoadAttackSet(Write(c.text));
    // Path and message are matched as one string, so both must stand in the same log line.
    EXPECT_TRUE(HasError(log, badFile.string() + ": " + c.message)) << c.text;
    EXPECT_EQ(set.templates.size(), 8u);
    // A rejected file must leave no trace in the launcher either: the pool size equals that of a
    // default-constructed set.
    EXPECT_EQ(set.launcher.poolSize, AttackSet().launcher.poolSize);
  }
}

TEST_F(ToonDataTest, LevelNumbersOutsideTheSetUseTheNearestLevel) {
  const LevelSet set = DefaultLevelSet();
  // Below the range gives the first level and above it the last, so 0 yields 1 and 99 yields 10; 4
  // is in range and yields itself.
  EXPECT_EQ(set.Level(0).level, 1);
  EXPECT_EQ(set.Level(4).level, 4);
  EXPECT_EQ(set.Level(99).level, 10);
}

}  // namespace
}  // namespace rubble
