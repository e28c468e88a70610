// The first toon level won three times over, each time with one strike attack alone (aircraft,
// spaceships, dragon), driven only through the automation protocol as a headless player would:
// select the attack and its first type on the attack bar, tap a piece of a standing building,
// let time pass, repeat until the level is won. The coins at the end are what the hits and
// breaks pay: 5 per point of damage of each hit a building survives, 500 per break, plus the
// win reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/core/game_play_manager.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/services/store_commands.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

struct StrikeRun {
  const char* name;
  int slot;             ///< attack bar slot
  const char* unlock;   ///< store key that marks the attack bought ("" when it is free)
  double tapEvery;      ///< game seconds between taps (about a unit's flight over the pool size)
  float damage;         ///< of one hit
  const char* launchEvent;  ///< design event of each launch ("" when none)
};

class StrikeLevels : public test::E2eTest<::testing::TestWithParam<StrikeRun>> {
 protected:
  StrikeLevels() : E2eTest({.seed = 7}) {
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterStoreCommands();
    RegisterCityCommands();
  }

  Json Get(const std::string& path, const char* component, const char* field) {
    return Cmd({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }

  /// An active piece of the first standing building, a different one each time (the shots of
  /// the last taps may still be on their way to the last one), or "" when none stands.
  std::string NextTarget(int tap) {
    for (int b = 0; b < 3; ++b) {
      const std::string building = "Buildings_Level1/Building" + std::to_string(b);
      if (Get(building, "Destruction", "isDestroyed").get<bool>()) continue;
      // Bring the building to the middle of the view, as a player pans to it, so that the
      // wrecks of its neighbours do not stand between the camera and it.
      const Json at = Get(building, "Transform", "position");
      const Json rig = Get("CameraRig", "Transform", "position");
      Cmd({{"cmd", "set"}, {"path", "CameraRig"}, {"component", "Transform"}, {"field", "position"},
           {"value", Json::array({at[0], rig[1], at[2]})}});
      const Json list = Cmd({{"cmd", "objects"}, {"tag", "Building"}, {"under", building + "/"}})["objects"];
      std::vector<std::string> active;
      for (const Json& o : list)
        if (o["active"].get<bool>()) active.push_back(o["path"].get<std::string>());
      if (!active.empty()) return active[static_cast<std::size_t>(tap * 7) % active.size()];
    }
    return "";
  }
};

TEST_P(StrikeLevels, LevelOneIsWonWithThisAttackAlone) {
  const StrikeRun& run = GetParam();
  Cmd({{"cmd", "store_clear"}});
  if (*run.unlock) Cmd({{"cmd", "store_set"}, {"key", run.unlock}, {"type", "int"}, {"value", 1}});
  Cmd({{"cmd", "load"}, {"scene", "ToonEnv"}});
  Cmd({{"cmd", "advance"}, {"frames", 2}});
  const std::string slot = "Canvas/AttackBar/Attack" + std::to_string(run.slot);
  Press(slot);
  Cmd({{"cmd", "advance"}, {"frames", 1}});
  Press(slot + "/Selected/Type0");

  int taps = 0;
  bool won = false;
  for (int step = 0; step < 400 && !won; ++step) {
    const std::string target = NextTarget(taps);
    if (target.empty()) break;
    Cmd({{"cmd", "tap_object"}, {"path", target}, {"via", "fire"}});
    ++taps;
    Cmd({{"cmd", "advance"}, {"seconds", run.tapEvery}});
    won = Get("Gameplay", "GamePlayManager", "levelCompleted").get<bool>();
  }
  std::string state;
  for (int b = 0; b < 3; ++b)
    state += " " + Get("Buildings_Level1/Building" + std::to_string(b), "Destruction", "Health").dump();
  ASSERT_TRUE(won) << run.name << " after " << taps << " taps; health" << state;

  // Each building paid for the hits it survived and for its break: with equal hits, the
  // number survived is the last whole count that leaves health at 0 or above.
  const int survived = static_cast<int>(100.0f / run.damage);
  const int perBuilding = 5 * static_cast<int>(run.damage) * survived + 500;
  EXPECT_EQ(Cmd({{"cmd", "store_get"}, {"key", "Coins"}})["value"].get<int>(), 3 * perBuilding + GamePlayManager::kWinReward);
  // Hits knock out the pieces around where they touched: some pieces left their buildings
  // before the breaks released the rest.
  int knockedOut = 0;
  const Json destroyed = Cmd({{"cmd", "objects"}, {"tag", "Destroyed"}, {"under", "Buildings_Level1/"}})["objects"];
  for (const Json& o : destroyed) knockedOut += o["active"].get<bool>() ? 0 : 1;
  EXPECT_GT(knockedOut, 0);
  if (*run.launchEvent) {
    const auto ids = AnalyticsSdk::DesignIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), std::string(run.launchEvent)), ids.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Strike, StrikeLevels,
                         ::testing::Values(StrikeRun{"Aircraft", 8, "", 2.5, 12, ""},
                                           StrikeRun{"Spaceship", 4, "AttackStatus3", 2.5, 9, "GamePlay:SpaceShip_Attack:0"},
                                           StrikeRun{"Dragon", 9, "AttackStatus7", 1.0, 60, "GamePlay:Dragon_Attack:0"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rubble
