// The ground attack played through the automation protocol only, as a headless run of the game
// plays tank_drive.jsonl next to this file: the tank is chosen on the attack bar, driven to a
// building with the joystick held by the script, aimed by dragging the view, fires until the
// building breaks, and the exit button brings the main view back. The script's screenshots
// need a renderer; here they are skipped (run it with `rubble --headless --screenshot x.png
// --script tests/game/e2e/tank_drive.jsonl` to get the pictures from the tank's camera).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e_fixture.h"
#include "game/game.h"
#include "platform/ui/ui_commands.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class TankDriveRun : public test::E2eTest<> {
 protected:
  TankDriveRun() {
    UiSystem::Ensure().SetScreenSize(1280, 720);
    RegisterGameTypes();
    InstallGame(engine, GameOptions{});
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterInputCommands(engine, test::kE2eFrame);
  }
  static bool Active(const Json& objectsAnswer) {
    return !objectsAnswer["objects"].empty() && objectsAnswer["objects"][0]["active"].get<bool>();
  }
};

TEST_F(TankDriveRun, DriveFireBreakAndReturnToTheMainView) {
  std::map<std::string, Json> a = test::RunScript("tank_drive.jsonl");

  EXPECT_TRUE(Active(a["rig_before"])) << "the city starts in its main view";
  EXPECT_EQ(a["types"]["objects"].size(), 4u) << "two type buttons with their labels";
  EXPECT_FALSE(Active(a["rig_driving"])) << "main camera hidden while driving";
  EXPECT_FALSE(Active(a["bar_driving"]));
  EXPECT_TRUE(Active(a["exit_shown"]));

  EXPECT_GT(a["speed"]["value"].get<float>(), 8) << "the held joystick drove the tank";
  const Json& from = a["spawn"]["value"];
  const Json& to = a["arrived"]["value"];
  const float dx = to[0].get<float>() - from[0].get<float>(), dz = to[2].get<float>() - from[2].get<float>();
  EXPECT_GT(dx * dx + dz * dz, 10.0f * 10.0f);

  EXPECT_GE(a["demolished"]["value"].get<float>(), 1) << "the shells broke the building";
  EXPECT_GE(a["coins"]["value"].get<int>(), 500) << "the break pays";

  EXPECT_TRUE(Active(a["rig_after"])) << "the exit brings the main view back";
  EXPECT_TRUE(Active(a["bar_after"]));
  EXPECT_FALSE(Active(a["exit_after"]));
  EXPECT_FALSE(Active(a["tank_after"]));
  EXPECT_EQ(a["selected"]["value"], -1);
}

}  // namespace
}  // namespace rubble
