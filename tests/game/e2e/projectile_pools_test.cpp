// The city's projectile pools, counted as a long soak counts them: every "Destroyer" object is a
// template (under "Templates/") or a pool copy named after its template. Firing every missile
// type past its pool makes each pool exactly its launcher's size, and the tank's shell and the
// soldier's rocket templates are there too, so a bound made only of the missile pools is short.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "e2e_fixture.h"
#include "game/game.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class ProjectilePools : public test::E2eTest<> {
 protected:
  ProjectilePools() : E2eTest({.seed = 5}) {
    UiSystem::Ensure().SetScreenSize(1280, 720);
    RegisterGameTypes();
    InstallGame(engine, GameOptions{});
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
  }
  Json Cmd(const Json& command) { return Json::parse(Automation::HandleLine(command.dump())); }
  void Press(const std::string& path) { Cmd({{"cmd", "call"}, {"path", path}, {"component", "Button"}, {"op", "Press"}}); }

  struct Census {
    std::map<std::string, int> templates, copies;
  };
  Census Count() {
    Census c;
    const std::regex index("[0-9]+$");
    const Json answer = Cmd({{"cmd", "objects"}, {"tag", "Destroyer"}});
    for (const Json& o : answer["objects"]) {
      const std::string path = o["path"].get<std::string>();
      const std::string name = path.substr(path.rfind('/') + 1);
      if (path.rfind("Templates/", 0) == 0) ++c.templates[name];
      else ++c.copies[std::regex_replace(name, index, "")];
    }
    return c;
  }
};

TEST_F(ProjectilePools, EveryMissilePoolHoldsItsSizeAndTheVehicleTemplatesCountToo) {
  ASSERT_TRUE(Cmd({{"cmd", "load"}, {"scene", "ToonEnv"}})["ok"].get<bool>());
  Cmd({{"cmd", "advance"}, {"frames", 3}});
  const Json pieces = Cmd({{"cmd", "objects"}, {"tag", "Building"}})["objects"];
  ASSERT_FALSE(pieces.empty());
  std::size_t next = 0;
  for (int attack = 0; attack < 4; ++attack) {
    Press("Canvas/AttackBar/Attack" + std::to_string(attack));
    for (int type = 2 * attack; type < 2 * attack + 2; ++type) {
      Press("Canvas/AttackBar/Attack" + std::to_string(attack) + "/Selected/Type" + std::to_string(type));
      for (int shot = 0; shot < 14; ++shot) {  // more than a pool holds
        Cmd({{"cmd", "tap_object"}, {"path", pieces[next++ % pieces.size()]["path"]}});
        Cmd({{"cmd", "advance"}, {"frames", 31}});
      }
    }
  }

  const Census census = Count();
  const int poolSize = Cmd({{"cmd", "get"}, {"path", "CameraRig/MissileLauncher"}, {"component", "MissileLauncher"},
                            {"field", "poolSize"}})["value"].get<int>();
  int missileTemplates = 0;
  for (const auto& [name, n] : census.templates) {
    EXPECT_EQ(n, 1) << name;
    if (name.rfind("Missile_", 0) == 0 || name.rfind("Meteor_", 0) == 0) ++missileTemplates;
  }
  EXPECT_EQ(missileTemplates, 8);
  EXPECT_EQ(census.templates.count("TankShell"), 1u);
  EXPECT_EQ(census.templates.count("SoldierRocket"), 1u);
  ASSERT_EQ(census.copies.size(), 8u) << "one pool per missile type; the vehicles' fill at their first shot";
  for (const auto& [name, n] : census.copies) EXPECT_EQ(n, poolSize) << name;
}

}  // namespace
}  // namespace rubble
