// Level 1 of each new city played to its win through the automation protocol, the way
// `rubble --headless --demo --scene RobotEnv` plays it: the demo driver taps standing buildings
// (skipping the opening flight with its first tap), missiles fly and hit, the level completes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/scenes/city/city_builder.h"
#include "game/services/store_commands.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

class CityLevelOne : public test::E2eTest<::testing::TestWithParam<const char*>> {
 protected:
  CityLevelOne() : E2eTest({.seed = 5}) {
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    SetCityDemo(true, "");
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterStoreCommands();
  }
  ~CityLevelOne() override { SetCityDemo(false); }
};

TEST_P(CityLevelOne, DemoWinsTheFirstLevel) {
  std::map<std::string, Json> a = test::RunScript("city_level_one.jsonl", GetParam());
  EXPECT_EQ(a["load"]["scene"], GetParam());
  EXPECT_EQ(a["flying"]["value"], true) << "the level opens with a flight over the city";
  EXPECT_EQ(a["clock0"]["value"], "03:00");
  EXPECT_EQ(a["skipped"]["value"], true) << "the first tap ended the flight";
  EXPECT_EQ(a["finished"]["value"], true) << "taps: " << a["taps"].dump();
  EXPECT_EQ(a["standing"]["value"], 0) << "the map marks no standing building";
  EXPECT_EQ(a["perc"]["value"], "100 %");
  EXPECT_EQ(a["scale"]["value"], 0.0);
  EXPECT_GE(a["coins"]["value"].get<int>(), 5000);
  EXPECT_EQ(a["open"]["value"], 2);
  EXPECT_EQ(a["completed"]["value"], true);
  ASSERT_FALSE(a["panel"]["objects"].empty());
  EXPECT_EQ(a["panel"]["objects"][0]["path"], "Canvas/LevelComplete");
  EXPECT_EQ(a["panel"]["objects"][0]["active"], true);
}

INSTANTIATE_TEST_SUITE_P(Cities, CityLevelOne, ::testing::Values("RobotEnv", "RealEnv"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace rubble
