// The playground: what the scene holds and where automation finds it, the camera's limits, the
// tool panel's switches, and that its slow motion never outlives it.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/game_fixture.h"
#include "game/game.h"
#include "game/scenes/sandbox/sandbox_camera.h"
#include "game/scenes/sandbox/sandbox_scene.h"
#include "game/weapons/fire_gun.h"
#include "game/weapons/fire_gun_alt.h"
#include "game/weapons/throw_ball.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

constexpr double kDt = 1.0 / 60.0;

class Sandbox : public ::testing::Test {
 protected:
  Sandbox() {
    Log::SetConsoleEcho(false);
    test::ResetGameStatics();
    Time::SetScale(1);
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    RegisterGameTypes();
    InstallGame(engine, GameOptions{});
  }
  ~Sandbox() override {
    test::ResetGameStatics();
    Time::SetScale(1);
    Log::SetConsoleEcho(true);
  }
  void Open() {
    ASSERT_TRUE(engine.Scenes().Load(kSandboxScene));
    engine.RunFrames(2, kDt);
  }
  SettingsStore store;
  Engine engine;
};

TEST_F(Sandbox, EveryPlacedBehaviourIsRegisteredAndReachable) {
  Open();
  EXPECT_EQ(engine.Scenes().ActiveName(), "Sandbox");
  for (const char* name : {"FireGun", "FireGunAlt", "ThrowBall", "TouchDrag", "MeshDestruction", "HoleCreation",
                           "MeshChunkCreator", "ScaleDownEffect", "ModifyCubeMesh", "RemoveMeshWithMaterial",
                           "SkyboxControl", "DisableCutScene", "StateScript", "deActivate", "EventSender", "ShowInfo",
                           "waterEffect", "PlayFootSound", "PlayStepInWaterSound", "PlayerHealth", "Waypoint",
                           "CheckPointsManager", "CheckPoint", "SandboxTools", "SandboxCamera"}) {
    bool found = false;
    for (SceneObject* o : engine.AllObjects())
      for (const auto& c : o->Components()) found = found || Reflection::NameOf(*c) == name;
    EXPECT_TRUE(found) << name << " is not in the scene";
  }
  // Start-up work done: the patio cut into tiles, the block extended, the windows removed.
  EXPECT_EQ(engine.Find("Patio")->Children().size(), 16u);
  EXPECT_NE(engine.Find("Chunk_15_15"), nullptr);
}

TEST_F(Sandbox, ToolPanelSwitchesOneToolOnAtATime) {
  Open();
  auto* tools = engine.FindFirst<SandboxTools>();
  ASSERT_NE(tools, nullptr);
  auto* gun = engine.FindFirst<FireGun>(Inactive::Include);
  auto* laser = engine.FindFirst<FireGunAlt>(Inactive::Include);
  auto* thrower = engine.FindFirst<ThrowBall>(Inactive::Include);
  auto* camera = engine.FindFirst<SandboxCamera>();
  struct Case {
    int tool;
    bool gun, laser, ball;
  };
  for (const Case c : {Case{SandboxTools::kLaser, false, true, false}, Case{SandboxTools::kBall, false, false, true},
                       Case{SandboxTools::kGun, true, false, false}, Case{7, true, false, false}}) {
    tools->SelectTool(c.tool);
    EXPECT_EQ(gun->Enabled(), c.gun) << c.tool;
    EXPECT_EQ(laser->Enabled(), c.laser) << c.tool;
    EXPECT_EQ(thrower->Enabled(), c.ball) << c.tool;
    EXPECT_EQ(camera->wheelZooms, !c.ball) << "the wheel is the thrower's power while it is live";
  }
}

TEST_F(Sandbox, SlowMotionSwitchAndResetNeverLeaveTheWorldSlow) {
  Open();
  auto* tools = engine.FindFirst<SandboxTools>();
  tools->ToggleSlowMotion();
  EXPECT_FLOAT_EQ(Time::Scale(), SandboxTools::kSlowTime);
  tools->ToggleSlowMotion();
  EXPECT_EQ(Time::Scale(), 1.0f);
  tools->ToggleSlowMotion();
  tools->Reset();  // rebuilds the playground while slow
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_FALSE(engine.FindFirst<SandboxTools>()->SlowMotionOn());
  engine.FindFirst<SandboxTools>()->ToggleSlowMotion();
  ASSERT_TRUE(engine.Scenes().Load("GameplayTest"));
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Time::Scale(), 1.0f) << "leaving the playground restores normal speed";
}

TEST_F(Sandbox, CameraKeepsItsLimits) {
  SceneObject& o = engine.CreateObject("Cam");
  auto& cam = o.AddComponent<SandboxCamera>();
  cam.Orbit({0, -10000});
  EXPECT_EQ(cam.pitch, 85.0f);
  cam.Orbit({0, 10000});
  EXPECT_EQ(cam.pitch, 5.0f);
  cam.Zoom(1000);
  EXPECT_EQ(cam.distance, cam.minDistance);
  cam.Zoom(-1000);
  EXPECT_EQ(cam.distance, cam.maxDistance);
  cam.Zoom(std::numeric_limits<float>::infinity());
  EXPECT_EQ(cam.distance, cam.maxDistance) << "non-finite zoom ignored";
  cam.Pan({1e7f, 1e7f});
  EXPECT_LE(std::abs(cam.focus.x), cam.panLimit);
  EXPECT_LE(std::abs(cam.focus.z), cam.panLimit);
  cam.Apply();
  // The camera looks at its focus from its distance.
  const Vec3 toFocus = cam.focus - o.GetTransform().Position();
  EXPECT_NEAR(toFocus.Length(), cam.distance, 1e-3f);
  EXPECT_GT(Vec3::Dot(toFocus.Normalized(), o.GetTransform().Forward()), 0.999f);
}

}  // namespace
}  // namespace rubble
