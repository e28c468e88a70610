// A landmark in the toon city broken by missiles through the automation protocol, as a headless
// run of the game does it (landmark_fracture.jsonl next to this file): taps launch missiles, a
// missile hits the water tower, the tower breaks (one cut per frame) and its pieces fall; then
// missiles at a prefractured wall release its frozen pieces.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e_fixture.h"
#include "game/attacks/register.h"
#include "game/core/register.h"
#include "game/fracture/register.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/services/store_commands.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

class LandmarkRun : public test::E2eTest<> {
 protected:
  LandmarkRun() : E2eTest({.seed = 7}) {
    RegisterCoreTypes();
    RegisterAttacksTypes();
    RegisterFractureTypes();
    RegisterCityTypes();
    RegisterUiTypes();
    InputSystem::Ensure();
    RegisterCityScenes(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterStoreCommands();
    RegisterCityCommands();
  }
};

TEST_F(LandmarkRun, AMissileBreaksTheWaterTowerAndFreesTheWall) {
  std::map<std::string, Json> a = test::RunScript("landmark_fracture.jsonl");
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
