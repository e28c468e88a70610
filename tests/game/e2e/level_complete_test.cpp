// A level played from start to win through the automation protocol only, as a headless run of
// the game does it: the commands are read from level_complete.jsonl next to this file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/core/register.h"
#include "game/scenes/gameplay/gameplay_test_scene.h"
#include "game/services/analytics_commands.h"
#include "game/services/register.h"
#include "game/services/store_commands.h"
#include "game/core/game_fixture.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class LevelCompleteRun : public ::testing::Test {
 protected:
  LevelCompleteRun() {
    Log::SetConsoleEcho(false);
    test::ResetGameStatics();
    AnalyticsSdk::Reset();
    store.SetInt("Coins", 77);  // left over from an earlier run: the script clears it
    RegisterCoreTypes();
    RegisterServicesTypes();
    RegisterGameplayTestTypes();
    RegisterUiTypes();
    RegisterGameplayTestScene(engine.Scenes());
    Automation::Clear();
    Automation::RegisterCoreCommands(engine, kFrame);
    RegisterStoreCommands();
    RegisterAnalyticsCommands();
  }
  ~LevelCompleteRun() override {
    Automation::Clear();
    test::ResetGameStatics();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }
  /// Runs every line of the script; answers by id.
  std::map<std::string, Json> Run(const std::string& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::map<std::string, Json> answers;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      Json answer = Json::parse(Automation::HandleLine(line));
      EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
      answers[answer["id"].get<std::string>()] = answer;
    }
    return answers;
  }

  SettingsStore store;
  Engine engine;
};

TEST_F(LevelCompleteRun, FreshStoreEightDemolitionsWinTheFirstLevel) {
  std::map<std::string, Json> a = Run(std::string(RUBBLE_E2E_DIR) + "/level_complete.jsonl");

  EXPECT_EQ(a["clock"]["value"], "02:59") << "level 1 plays against a visible 3-minute clock";
  EXPECT_EQ(a["prompt"]["value"], "购买这个武器花费 300 金币？");
  EXPECT_EQ(a["perc3"]["value"], "37 %");
  EXPECT_EQ(a["scale_before"]["value"], 1.0);

  EXPECT_EQ(a["scale"]["value"], 0.0);
  EXPECT_EQ(a["coins"]["value"], 5000);
  EXPECT_EQ(a["open"]["value"], 2);
  EXPECT_EQ(a["completed"]["value"], true);
  ASSERT_FALSE(a["panel"]["objects"].empty());
  EXPECT_EQ(a["panel"]["objects"][0]["path"], "Canvas/LevelComplete");
  EXPECT_EQ(a["panel"]["objects"][0]["active"], true);
  EXPECT_EQ(a["reward"]["value"], "5000");

  EXPECT_EQ(a["analytics"]["design"], Json::array({"GamePlay:LevelStart:1", "GamePlay:LevelComplete:1"}));
  std::vector<std::string> kinds;
  for (const Json& line : a["analytics"]["lines"]) {
    const Json event = Json::parse(line.get<std::string>());
    std::string kind = event.value("kind", std::string());
    if (event.contains("status")) kind += ":" + event["status"].get<std::string>();
    kinds.push_back(kind);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"session_start", "progression:start", "design", "progression:complete", "design"}))
      << a["analytics"].dump();
}

}  // namespace
}  // namespace rubble
