// A ToonEnv level won with the lightning and the tornado alone, through the automation protocol
// as a headless run of the game plays it: natural_attacks_win.jsonl next to this file (the game
// itself also writes the screenshots the script asks for; the null renderer here has none).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/services/analytics_commands.h"
#include "game/services/store_commands.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class NaturalAttacksWin : public test::E2eTest<> {
 protected:
  NaturalAttacksWin() : E2eTest({.seed = 2024}) {
    UiSystem::Ensure();  // taps go through the input layer and the touch surface
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterStoreCommands();
    RegisterAnalyticsCommands();
    RegisterCityCommands();
  }
};

TEST_F(NaturalAttacksWin, LightningTwiceThenTwoTornadoesDemolishTheFirstLevel) {
  std::map<std::string, Json> a = test::RunScript("natural_attacks_win.jsonl");

  EXPECT_EQ(a["strike1"]["via"], "input");
  EXPECT_EQ(a["vignette_on"]["value"]["active"], true) << "the strike darkens the screen edges";
  EXPECT_EQ(a["health1"]["value"], 40.0) << "one bolt of 60";
  EXPECT_EQ(a["broken0"]["value"], true) << "the second bolt breaks it";
  EXPECT_FALSE(a["caught"]["value"].empty()) << "the tornado carries the pieces of the building it broke";
  EXPECT_EQ(a["broken1"]["value"], true);
  EXPECT_EQ(a["broken2"]["value"], true);
  EXPECT_EQ(a["completed"]["value"], true);

  std::vector<std::string> attacks;
  for (const Json& id : a["analytics"]["design"]) {
    const std::string s = id.get<std::string>();
    if (s.find("_Attack") != std::string::npos) attacks.push_back(s);
  }
  EXPECT_EQ(attacks, (std::vector<std::string>{"GamePlay:Lightning_Attack:1", "GamePlay:Lightning_Attack:1",
                                                "GamePlay:Tornado_Attack:1", "GamePlay:Tornado_Attack:1"}));
  const Json& design = a["analytics"]["design"];
  EXPECT_EQ(design.back(), "GamePlay:LevelComplete:1");
}

}  // namespace
}  // namespace rubble
