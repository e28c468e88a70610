// Level 1 of each new city played to its win through the automation protocol, the way
// `rubble --headless --demo --scene RobotEnv` plays it: the demo driver taps standing buildings
// (skipping the opening flight with its first tap), missiles fly and hit, the level completes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "game/attacks/register.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/game_fixture.h"
#include "game/core/register.h"
#include "game/scenes/city/city_builder.h"
#include "game/services/register.h"
#include "game/services/store_commands.h"
#include "game/touch/touchpad.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CityLevelOne : public ::testing::TestWithParam<const char*> {
 protected:
  CityLevelOne() {
    Log::SetConsoleEcho(false);
    Random::InitState(5);
    test::ResetGameStatics();
    CameraEffect::cameraShaker.Reset();
    CameraShake::cameraController.Reset();
    Touchpad::fire.Clear();
    AnalyticsSdk::Reset();
    RegisterCoreTypes();
    RegisterServicesTypes();
    RegisterAttacksTypes();
    RegisterCityTypes();
    RegisterUiTypes();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    RegisterCityScenes(engine.Scenes());
    SetCityDemo(true, "");
    Automation::Clear();
    Automation::RegisterCoreCommands(engine, kFrame);
    RegisterStoreCommands();
  }
  ~CityLevelOne() override {
    SetCityDemo(false);
    Automation::Clear();
    test::ResetGameStatics();
    Touchpad::fire.Clear();
    Time::SetScale(1);
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }
  std::map<std::string, Json> Run(const std::string& file, const std::string& scene) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::map<std::string, Json> answers;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      for (auto at = line.find("@SCENE@"); at != std::string::npos; at = line.find("@SCENE@")) line.replace(at, 7, scene);
      Json answer = Json::parse(Automation::HandleLine(line));
      EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
      answers[answer["id"].get<std::string>()] = answer;
    }
    return answers;
  }

  SettingsStore store;
  Engine engine;
};

TEST_P(CityLevelOne, DemoWinsTheFirstLevel) {
  std::map<std::string, Json> a = Run(std::string(RUBBLE_E2E_DIR) + "/city_level_one.jsonl", GetParam());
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
