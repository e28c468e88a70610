// The playground toured through every tool by the automation protocol only, as a headless run
// of the game does it (sandbox_tour.jsonl next to this file; run it with the game and
// --screenshot to get the pictures, which this in-process run skips).
#include <gtest/gtest.h>

#include "e2e_fixture.h"
#include "game/game.h"
#include "platform/input/input_system.h"

namespace rubble {
namespace {

class SandboxTour : public test::E2eTest<> {
 protected:
  SandboxTour() {
    InputSystem::Ensure();
    RegisterGameTypes();
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    InstallGame(engine, GameOptions{});
  }
};

TEST_F(SandboxTour, EveryToolActsOnThePlayground) {
  auto a = test::RunScript("sandbox_tour.jsonl");
  // Gun: the tower, the target board and the dummy each took a missile.
  EXPECT_LT(a["tower-health"]["value"].get<float>(), 100.0f);
  EXPECT_EQ(a["board-hits"]["value"].get<int>(), 1);
  EXPECT_EQ(a["dummy-health"]["value"].get<int>(), 90);
  // Laser: the beam showed and pushed the crates.
  EXPECT_GT(a["pushed"]["value"].get<int>(), 0);
  ASSERT_FALSE(a["beam-shown"]["objects"].empty());
  EXPECT_TRUE(a["beam-shown"]["objects"][0]["active"].get<bool>());
  // Ball: three rings of the course, the flag's note, a hole in the ghost wall, a splash.
  EXPECT_EQ(a["checkpoints"]["value"].get<int>(), 3);
  ASSERT_FALSE(a["note"]["objects"].empty());
  EXPECT_TRUE(a["note"]["objects"][0]["active"].get<bool>());
  EXPECT_NE(a["hole"]["value"], Json::array({0.0, 0.0, 0.0}));
  EXPECT_TRUE(a["splashed"]["value"].get<bool>());
  EXPECT_EQ(a["thrown"]["value"].get<int>(), 6);
  // Slice: the plane placed by a tap cut the block behind it into two named pieces.
  const Json& slices = a["slices"]["objects"];
  ASSERT_EQ(slices.size(), 3u) << slices.dump();
  EXPECT_EQ(slices[1]["path"], "FractureYard/SliceCubeSlices/Fragment0");
  EXPECT_EQ(slices[2]["path"], "FractureYard/SliceCubeSlices/Fragment1");
  // Projectile: the statue broke into fragments; the wall stood frozen until its shot.
  EXPECT_GT(a["statue-fragments"]["objects"].size(), 5u);
  EXPECT_TRUE(a["wall-before"]["value"].get<bool>());
  EXPECT_FALSE(a["wall-after"]["value"].get<bool>());
  // The help panel.
  ASSERT_FALSE(a["help-shown"]["objects"].empty());
  EXPECT_TRUE(a["help-shown"]["objects"][0]["active"].get<bool>());
  // Switches and the reset.
  EXPECT_NEAR(a["slow-scale"]["value"].get<float>(), 0.3f, 1e-6f);
  EXPECT_EQ(a["fast-scale"]["value"].get<float>(), 1.0f);
  EXPECT_EQ(a["tool-after"]["value"].get<int>(), 0);
  EXPECT_EQ(a["tower-after"]["value"].get<float>(), 100.0f);
  // The reset stood the broken statue, the sliced block and the frozen wall up again.
  ASSERT_EQ(a["statue-after"]["objects"].size(), 1u);
  EXPECT_TRUE(a["statue-after"]["objects"][0]["active"].get<bool>());
  ASSERT_EQ(a["cube-after"]["objects"].size(), 1u);
  EXPECT_TRUE(a["cube-after"]["objects"][0]["active"].get<bool>());
  EXPECT_TRUE(a["wall-reset"]["value"].get<bool>());
}

}  // namespace
}  // namespace rubble
