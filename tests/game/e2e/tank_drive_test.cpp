// The ground attack played through the automation protocol only, as a headless run of the game
// plays tank_drive.jsonl next to this file: the tank is chosen on the attack bar, driven to a
// building with the joystick held by the script, aimed by dragging the view, fires until the
// building breaks, and the exit button brings the main view back. The script's screenshots
// need a renderer; here they are skipped (run it with `rubble --headless --screenshot x.png
// --script tests/game/e2e/tank_drive.jsonl` to get the pictures from the tank's camera).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/game_fixture.h"
#include "game/game.h"
#include "game/touch/touchpad.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/input/virtual_axis.h"
#include "platform/ui/ui_commands.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TankDriveRun : public ::testing::Test {
 protected:
  TankDriveRun() {
    Log::SetConsoleEcho(false);
    Reset();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    UiSystem::Ensure().SetScreenSize(1280, 720);
    RegisterGameTypes();
    Automation::Clear();
    InstallGame(engine, GameOptions{});
    Automation::RegisterCoreCommands(engine, kFrame);
    RegisterInputCommands(engine, kFrame);
  }
  ~TankDriveRun() override {
    Automation::Clear();
    Reset();
    Log::SetConsoleEcho(true);
  }
  static void Reset() {
    test::ResetGameStatics();
    AnalyticsSdk::Reset();
    CameraEffect::cameraShaker.Reset();
    CameraShake::cameraController.Reset();
    Touchpad::fire.Clear();
    Touchpad::isBeingDrag = false;
    VirtualAxes::Clear();
    Time::SetScale(1);
  }

  /// Runs every line of the script but its screenshots; answers by id.
  std::map<std::string, Json> Run(const std::string& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::map<std::string, Json> answers;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || Json::parse(line).value("cmd", "") == "screenshot") continue;
      Json answer = Json::parse(Automation::HandleLine(line));
      EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
      answers[answer["id"].get<std::string>()] = answer;
    }
    return answers;
  }
  static bool Active(const Json& objectsAnswer) {
    return !objectsAnswer["objects"].empty() && objectsAnswer["objects"][0]["active"].get<bool>();
  }

  SettingsStore store;
  Engine engine;
};

TEST_F(TankDriveRun, DriveFireBreakAndReturnToTheMainView) {
  std::map<std::string, Json> a = Run(std::string(RUBBLE_E2E_DIR) + "/tank_drive.jsonl");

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
