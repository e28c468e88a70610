// A ToonEnv level won with the lightning and the tornado alone, through the automation protocol
// as a headless run of the game plays it: natural_attacks_win.jsonl next to this file (the game
// itself also writes the screenshots the script asks for; the null renderer here has none).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "game/core/game_fixture.h"
#include "game/game.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/scenes/toon/toon_env.h"
#include "game/services/analytics_commands.h"
#include "game/services/store_commands.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/touch/touchpad.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void ResetStatics() {
  test::ResetGameStatics();
  CameraEffect::cameraShaker.Reset();
  CameraShake::cameraController.Reset();
  Touchpad::fire.Clear();
  Touchpad::isBeingDrag = false;
  Time::SetScale(1);
}

class NaturalAttacksWin : public ::testing::Test {
 protected:
  NaturalAttacksWin() {
    Log::SetConsoleEcho(false);
    Random::InitState(2024);
    ResetStatics();
    AnalyticsSdk::Reset();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    UiSystem::Ensure();  // taps go through the input layer and the touch surface
    RegisterGameTypes();
    RegisterToonEnvScene(engine.Scenes());
    Automation::Clear();
    Automation::RegisterCoreCommands(engine, kFrame);
    RegisterStoreCommands();
    RegisterAnalyticsCommands();
    RegisterCityCommands();
  }
  ~NaturalAttacksWin() override {
    Automation::Clear();
    ResetStatics();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }

  SettingsStore store;
  Engine engine;
};

TEST_F(NaturalAttacksWin, LightningTwiceThenTwoTornadoesDemolishTheFirstLevel) {
  std::ifstream in(std::string(RUBBLE_E2E_DIR) + "/natural_attacks_win.jsonl");
  ASSERT_TRUE(in);
  std::map<std::string, Json> a;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const Json request = Json::parse(line);
    if (request["cmd"] == "screenshot") continue;
    Json answer = Json::parse(Automation::HandleLine(line));
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
    a[answer["id"].get<std::string>()] = answer;
  }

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
