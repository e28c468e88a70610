// A landmark in the toon city broken by missiles through the automation protocol, as a headless
// run of the game does it (landmark_fracture.jsonl next to this file): taps launch missiles, a
// missile hits the water tower, the tower breaks (one cut per frame) and its pieces fall; then
// missiles at a prefractured wall release its frozen pieces.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "game/attacks/register.h"
#include "game/core/game_fixture.h"
#include "game/core/register.h"
#include "game/fracture/register.h"
#include "game/scenes/toon/toon_commands.h"
#include "game/scenes/toon/toon_env.h"
#include "game/services/store_commands.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class LandmarkRun : public ::testing::Test {
 protected:
  LandmarkRun() {
    Log::SetConsoleEcho(false);
    Random::InitState(7);
    test::ResetGameStatics();
    AnalyticsSdk::Reset();
    RegisterCoreTypes();
    RegisterAttacksTypes();
    RegisterFractureTypes();
    RegisterToonTypes();
    RegisterUiTypes();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    InputSystem::Ensure();
    RegisterToonEnvScene(engine.Scenes());
    Automation::Clear();
    Automation::RegisterCoreCommands(engine, kFrame);
    RegisterStoreCommands();
    RegisterToonCommands();
  }
  ~LandmarkRun() override {
    Automation::Clear();
    test::ResetGameStatics();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }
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

TEST_F(LandmarkRun, AMissileBreaksTheWaterTowerAndFreesTheWall) {
  std::map<std::string, Json> a = Run(std::string(RUBBLE_E2E_DIR) + "/landmark_fracture.jsonl");
  EXPECT_EQ(a["standing"]["value"], false);
  EXPECT_EQ(a["frozen"]["value"], true);
  EXPECT_EQ(a["broken"]["value"], true) << "a missile hit the tower";
  // The tower is gone and its pieces are there, with cut faces, and they fell.
  int pieces = 0;
  for (const Json& o : a["gone"]["objects"]) {
    const std::string path = o["path"].get<std::string>();
    if (path == "City/Landmarks/WaterTower0") {
      EXPECT_FALSE(o["active"].get<bool>());
    }
    pieces += path.rfind("City/Landmarks/WaterTower0Fragments/Fragment", 0) == 0;
  }
  EXPECT_EQ(pieces, 24);
  SceneObject* root = engine.FindByPath("City/Landmarks/WaterTower0Fragments");
  ASSERT_NE(root, nullptr);
  int fell = 0;
  for (SceneObject* f : root->Children()) {
    if (f->Name().rfind("Fragment", 0) != 0) continue;
    const auto* body = f->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());
    // The tank stood at 9 to 17 m: pieces of it are lower now.
    fell += f->GetComponent<MeshRenderer>()->WorldBounds().Max().y < 9.0f;
  }
  EXPECT_GT(fell, 6) << "pieces of the tank came down";
  EXPECT_EQ(a["released"]["value"], false) << "a missile released the prefractured wall";
}

}  // namespace
}  // namespace rubble
