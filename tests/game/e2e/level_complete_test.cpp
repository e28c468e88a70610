// A level played from start to win through the automation protocol only, as a headless run of
// the game does it: the commands are read from level_complete.jsonl next to this file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "game/core/register.h"
#include "game/scenes/gameplay/gameplay_test_scene.h"
#include "game/services/analytics_commands.h"
#include "game/services/register.h"
#include "game/services/store_commands.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

// Prepares a silent headless engine with the types, scene and commands the script needs, then
// judges the level by the answers it collected. The script runs to its end before the first
// expectation, so each check reads a recorded answer by its id, not the live engine. The checks
// follow the level: the opening state, the win, then the analytics the run logged.
class LevelCompleteRun : public test::E2eTest<> {
 protected:
  LevelCompleteRun() : E2eTest({.audio = false}) {
    store.SetInt("Coins", 77);  // left over from an earlier run: the script clears it
    RegisterCoreTypes();
    RegisterServicesTypes();
    RegisterGameplayTestTypes();
    RegisterUiTypes();
    RegisterGameplayTestScene(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterStoreCommands();
    RegisterAnalyticsCommands();
  }
};

TEST_F(LevelCompleteRun, FreshStoreEightDemolitionsWinTheFirstLevel) {
  std::map<std::string, Json> a = test::RunScript("level_complete.jsonl");

  EXPECT_EQ(a["clock"]["value"], "03:00") << "level 1 shows its 3-minute clock, held while the first hint is up";
  EXPECT_EQ(a["prompt"]["value"], "Buy this weapon for 300 coins?") << "English unless the player chose otherwise";
  EXPECT_EQ(a["prompt_zh"]["value"], "购买这个武器花费 300 金币？") << "the Chinese question keeps its exact bytes";
  // Three of eight demolitions is 37.5 percent; the expected text drops the fraction instead of
  // rounding to 38.
  EXPECT_EQ(a["perc3"]["value"], "37 %");
  EXPECT_EQ(a["scale_before"]["value"], 1.0);

  EXPECT_EQ(a["scale"]["value"], 0.0);
  // Exactly the reward: had the 77 coins stored by the constructor survived, a 5000 reward added
  // to them would give 5077.
  EXPECT_EQ(a["coins"]["value"], 5000);
  EXPECT_EQ(a["coins_label"]["value"], "5000") << "the label shows the win at once";
  EXPECT_EQ(a["open"]["value"], 2);
  EXPECT_EQ(a["completed"]["value"], true);
  ASSERT_FALSE(a["panel"]["objects"].empty());
  EXPECT_EQ(a["panel"]["objects"][0]["path"], "Canvas/LevelComplete");
  EXPECT_EQ(a["panel"]["objects"][0]["active"], true);
  EXPECT_EQ(a["reward"]["value"], "5000");

  EXPECT_EQ(a["analytics"]["design"], Json::array({"GamePlay:LevelStart:1", "GamePlay:LevelComplete:1"}));
  std::vector<std::string> kinds;
  // Each entry is a string that itself holds JSON, hence the second parse. A status is joined to
  // its kind, so kind progression with status start becomes progression:start.
  for (const Json& line : a["analytics"]["lines"]) {
    const Json event = Json::parse(line.get<std::string>());
    std::string kind = event.value("kind", std::string());
    if (event.contains("status")) kind += ":" + event["status"].get<std::string>();
    kinds.push_back(kind);
  }
  // Compares the whole list in order, so an extra, missing or swapped event fails.
  EXPECT_EQ(kinds, (std::vector<std::string>{"session_start", "progression:start", "design", "progression:complete", "design"}))
      << a["analytics"].dump();
}

}  // namespace
}  // namespace rubble
