// The playground: what the scene holds and where automation finds it, the camera's limits, the
// tool panel's switches, and that its slow motion never outlives it; the slicing plane and the
// fracture ball taken from a tap on the screen to the pieces they leave, and the reset that
// puts the broken things back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/core/game_fixture.h"
#include "game/fracture/fracture.h"
#include "game/fracture/projectile.h"
#include "game/fracture/unfreeze_fragment.h"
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
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/input/input_driver.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

// Runs the real playground scene on a silent engine, stepping frames of fixed length, and reads
// the outcome from objects, components and the clock. Checks that call the tools directly start
// from Open; those that tap or press buttons mostly start from OpenForPlay. A tap needs the camera
// placed first and frames run after it, because it is projected through the camera as it stands.
// The time scale, the game statics and the log echo are shared by the whole process, so the
// fixture resets them on both sides of a test. Reset and scene loads replace objects, so pointers
// are fetched again afterwards.
constexpr double kDt = 1.0 / 60.0;

class Sandbox : public ::testing::Test {
 protected:
  Sandbox() {
    Log::SetConsoleEcho(false);
    test::ResetGameStatics();
    Time::SetScale(1);
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    InputSystem::Ensure();
    UiSystem::Ensure().SetScreenSize(1280, 720);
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
  /// Past the opening title, when the panel takes taps.
  void OpenForPlay() {
    Open();
    engine.RunFrames(9 * 60, kDt);
  }
  void Press(const char* path) {
    SceneObject* o = engine.FindByPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<Button>()->Press()) << path;
    engine.RunFrames(1, kDt);
  }
  /// Turns the camera to look at focus (yaw 0: from the south) and lets it settle.
  void LookAt(Vec3 focus, float yaw = 0) {
    auto* camera = engine.FindFirst<SandboxCamera>();
    camera->focus = focus;
    camera->yaw = yaw;
    camera->Apply();
    engine.RunFrames(1, kDt);
  }
  /// A finger down and up on the screen where the world point shows, as a player taps.
  void Tap(Vec3 world) {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    ASSERT_GT(s.z, 0);
    InputSystem::Find()->Push(InputEvent::TouchDown(3, {s.x, s.y}));
    InputSystem::Find()->Push(InputEvent::TouchUp(3, {s.x, s.y}));
  }
  Vec3 Middle(const char* name) { return engine.Find(name)->GetComponent<MeshRenderer>()->WorldBounds().center; }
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
                           "CheckPointsManager", "CheckPoint", "SandboxTools", "SandboxCamera", "PlaneSlicer",
                           "Projectile", "ToggleText", "Fracture", "Slice", "UniqueMaterial", "UnfreezeFragment",
                           "Prefracture"}) {
    bool found = false;
    // Compares registered names, so a behaviour that is placed but registered under another
    // spelling or letter case counts as absent.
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
  // Inactive::Include matters because a tool that is switched off at this moment still has to be
  // found.
  auto* gun = engine.FindFirst<FireGun>(Inactive::Include);
  auto* laser = engine.FindFirst<FireGunAlt>(Inactive::Include);
  auto* thrower = engine.FindFirst<ThrowBall>(Inactive::Include);
  auto* launcher = engine.FindFirst<Projectile>(Inactive::Include);
  auto* camera = engine.FindFirst<SandboxCamera>();
  SceneObject* plane = tools->slicePlane.Get();
  SceneObject* cut = engine.FindByPath("Canvas/ToolPanel/SliceControls");
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(cut, nullptr);
  struct Case {
    int tool;
    bool gun, laser, ball, slice, projectile;
  };
  // The order counts: each case starts from the state the one before it left. Selecting the ball
  // after the laser, for instance, also proves that the laser goes off again. The numbers 7 and -1
  // stand for no tool and must end with the gun.
  for (const Case c : {Case{SandboxTools::kLaser, false, true, false, false, false},
                       Case{SandboxTools::kBall, false, false, true, false, false},
                       Case{SandboxTools::kSlice, false, false, false, true, false},
                       Case{SandboxTools::kProjectile, false, false, false, false, true},
                       Case{SandboxTools::kGun, true, false, false, false, false},
                       Case{7, true, false, false, false, false}, Case{-1, true, false, false, false, false}}) {
    tools->SelectTool(c.tool);
    EXPECT_EQ(gun->Enabled(), c.gun) << c.tool;
    EXPECT_EQ(laser->Enabled(), c.laser) << c.tool;
    EXPECT_EQ(thrower->Enabled(), c.ball) << c.tool;
    EXPECT_EQ(plane->ActiveSelf(), c.slice) << c.tool;
    EXPECT_EQ(cut->ActiveSelf(), c.slice) << "the Cut and Turn buttons come with the plane";
    EXPECT_EQ(launcher->Enabled(), c.projectile) << c.tool;
    EXPECT_EQ(camera->wheelZooms, !c.ball) << "the wheel is the thrower's power while it is live";
    // Compared with the tool in force, not the one asked for: after SelectTool(7) the gun's button
    // has to be lit, while no button has the number 7.
    for (int i = 0; i < SandboxTools::kToolCount; ++i)
      EXPECT_EQ(tools->highlights[i]->ActiveSelf(), i == tools->tool) << "button " << i << " with tool " << c.tool;
  }
}

TEST_F(Sandbox, SlicePlanePlacedByATapCutsTheBlockBehindItInTwo) {
  OpenForPlay();
  Press("Canvas/ToolPanel/SliceButton");
  // At yaw 180 the camera stands on the greater z side of its focus, which is why the plane is
  // expected at a greater z than the block.
  LookAt({-5, 1.5f, -25}, 180);  // from the playground, the yard behind
  // Kept from before the cut, since the block no longer exists when the halves are compared with
  // it.
  const Vec3 cube = Middle("SliceCube");
  Tap(cube);
  engine.RunFrames(3, kDt);
  SceneObject* plane = engine.FindFirst<SandboxTools>()->slicePlane.Get();
  // Only x is compared with the tap: the view runs along z, and in that direction the plane is set
  // off toward the camera.
  EXPECT_NEAR(plane->GetTransform().Position().x, cube.x, 0.2f) << "the plane stands where the tap was";
  EXPECT_GT(plane->GetTransform().Position().z, cube.z) << "the plane's sweep starts on the camera's side";
  // The block inside the plane shows where the cut will go (from the second physics step that
  // finds them overlapping), on its own material only.
  engine.RunFrames(10, kDt);
  // Read after the plane has stood in the block for several physics steps. For the log further
  // down, infinity is passed as the fallback, so a material that never received the value reads
  // the same as one told to show no cut.
  const Vec4 shown = engine.Find("SliceCube")->GetComponent<MeshRenderer>()->SharedMaterial()->GetVector("CutPlaneOrigin");
  EXPECT_NEAR(shown.x, plane->GetTransform().Position().x, 1e-3f);
  EXPECT_TRUE(std::isinf(engine.Find("SliceLog")->GetComponent<MeshRenderer>()->SharedMaterial()->GetVector(
                  "CutPlaneOrigin", Vec4(INFINITY, 0, 0, 0)).x))
      << "a block away from the plane shows no cut";
  Press("Canvas/ToolPanel/SliceControls/CutButton");
  EXPECT_FALSE(engine.Find("SliceCube")) << "the block gives way to its pieces";
  SceneObject* slices = engine.Find("SliceCubeSlices");
  ASSERT_NE(slices, nullptr);
  ASSERT_EQ(slices->Children().size(), 2u);
  EXPECT_EQ(slices->Children()[0]->Name(), "Fragment0");
  EXPECT_EQ(slices->Children()[1]->Name(), "Fragment1");
  // The halves lie on either side of the cut, which ran upright along the view.
  const float a = slices->Children()[0]->GetComponent<MeshRenderer>()->WorldBounds().center.x;
  // Either fragment may be the one on the left, so the smaller and the larger centre are tested
  // instead of a fixed order.
  const float b = slices->Children()[1]->GetComponent<MeshRenderer>()->WorldBounds().center.x;
  EXPECT_LT(std::min(a, b), cube.x);
  EXPECT_GT(std::max(a, b), cube.x);
  // Only what the plane reached is cut.
  EXPECT_NE(engine.Find("SliceLog"), nullptr);
  // The pillar and the log have to outlive the cut; a slice that took every sliceable object would
  // pass the checks above.
  EXPECT_NE(engine.Find("SlicePillar"), nullptr);
}

// Played with a mouse as in a window: the tool, the block and the Cut button are all clicked
// on the screen. Cut splits the block the plane stands at, whether the plane was placed by a
// click or still stands where the tool first shows it.
TEST_F(Sandbox, CutButtonClickedOnScreenSplitsTheBlockThePlaneStandsAt) {
  for (const bool placeByClick : {true, false}) {
    SCOPED_TRACE(placeByClick ? "plane placed by a click" : "plane where it first stands");
    OpenForPlay();
    auto click = [&](Vec2 at) {
      InputSystem::Find()->Push(InputEvent::MouseMove(at));
      InputSystem::Find()->Push(InputEvent::MouseDown(MouseButton::Primary, at));
      engine.RunFrames(1, kDt);
      InputSystem::Find()->Push(InputEvent::MouseUp(MouseButton::Primary, at));
      engine.RunFrames(2, kDt);
    };
    auto clickButton = [&](const char* path) {
      const auto at = ScreenCentreOf(path);
      ASSERT_TRUE(at.has_value()) << path;
      click(*at);
    };
    clickButton("Canvas/ToolPanel/SliceButton");
    ASSERT_EQ(engine.FindFirst<SandboxTools>()->tool, SandboxTools::kSlice);
    LookAt({-5, 1.5f, -25}, 180);
    if (placeByClick) {
      const Vec3 s = Camera::Main()->WorldToScreenPoint(Middle("SliceCube"));
      click({s.x, s.y});
    }
    engine.RunFrames(5, kDt);
    clickButton("Canvas/ToolPanel/SliceControls/CutButton");
    EXPECT_FALSE(engine.Find("SliceCube")) << "the block gives way to its pieces";
    SceneObject* slices = engine.Find("SliceCubeSlices");
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->Children().size(), 2u);
  }
}

TEST_F(Sandbox, FractureBallFromATapBreaksALandmarkAndReleasesTheWall) {
  OpenForPlay();
  Press("Canvas/ToolPanel/ProjectileButton");
  LookAt({0, 2, -32});
  Tap(Middle("Statue0"));
  // Ninety frames are one and a half seconds, time for the ball to fly, hit and break the statue.
  engine.RunFrames(90, kDt);
  EXPECT_FALSE(engine.Find("Statue0")) << "the statue broke";
  SceneObject* fragments = engine.Find("Statue0Fragments");
  ASSERT_NE(fragments, nullptr);
  EXPECT_GT(fragments->Children().size(), 4u);
  EXPECT_NE(engine.Find("WaterTower1"), nullptr) << "a landmark that was not hit stands";

  // A second shot takes the place of the first and lets the wall go.
  std::vector<UnfreezeFragment*> wall = engine.FindAll<UnfreezeFragment>();
  // Without this guard an empty list would let the loops over the wall pass without checking a
  // single piece.
  ASSERT_FALSE(wall.empty());
  for (UnfreezeFragment* f : wall) ASSERT_TRUE(f->isFrozen);
  // Aims at one piece only, yet every piece is expected to be released afterwards.
  Tap(wall.front()->Object().GetComponent<MeshRenderer>()->WorldBounds().center);
  engine.RunFrames(90, kDt);
  EXPECT_EQ(engine.FindAllWithTag("Projectile").size(), 1u);
  // Searched afresh, because a pointer in the earlier list would dangle if its piece had been
  // destroyed meanwhile.
  for (UnfreezeFragment* f : engine.FindAll<UnfreezeFragment>()) EXPECT_FALSE(f->isFrozen) << "the whole wall goes";
}

TEST_F(Sandbox, ResetPutsBackWhatWasBrokenAndSliced) {
  OpenForPlay();
  auto* tools = engine.FindFirst<SandboxTools>();
  // Drives the tools by direct calls, since aiming is not the subject here. The slice, the
  // fracture and the released wall are three separate kinds of damage, and one reset has to undo
  // them all.
  tools->SelectSlice();
  tools->PlaceSlicePlane(engine.Find("SliceLog")->GetTransform().Position());
  tools->Cut();
  engine.Find("GlassDome2")->GetComponent<Fracture>()->CauseFracture();
  for (UnfreezeFragment* f : engine.FindAll<UnfreezeFragment>()) f->UnfreezeThis();
  engine.RunFrames(30, kDt);
  // These must hold first, or the checks after the reset would also pass if nothing had been
  // broken.
  ASSERT_FALSE(engine.Find("SliceLog"));
  ASSERT_FALSE(engine.Find("GlassDome2"));
  Press("Canvas/ToolPanel/ResetButton");
  engine.RunFrames(2, kDt);
  EXPECT_NE(engine.Find("SliceLog"), nullptr);
  EXPECT_EQ(engine.Find("SliceLogSlices"), nullptr);
  SceneObject* dome = engine.Find("GlassDome2");
  ASSERT_NE(dome, nullptr);
  EXPECT_FALSE(dome->GetComponent<Fracture>()->Fracturing());
  EXPECT_EQ(engine.Find("GlassDome2Fragments"), nullptr);
  // Looked up again because the reset rebuilds the playground; the pointer taken at the start
  // belongs to the old one.
  EXPECT_EQ(engine.FindFirst<SandboxTools>()->tool, SandboxTools::kGun);
  const auto wall = engine.FindAll<UnfreezeFragment>();
  ASSERT_FALSE(wall.empty());
  for (UnfreezeFragment* f : wall) EXPECT_TRUE(f->isFrozen) << "the wall stands frozen again";
}

// The panel took taps only after the opening title's seven seconds, after every Reset too.
TEST_F(Sandbox, ToolPanelTakesTapsFromTheFirstFrameAndAfterReset) {
  for (const bool afterReset : {false, true}) {
    SCOPED_TRACE(afterReset ? "after Reset" : "first start");
    Open();
    if (afterReset) {
      Press("Canvas/ToolPanel/ResetButton");
      engine.RunFrames(1, kDt);
    }
    SceneObject* panel = engine.FindByPath("Canvas/ToolPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    const auto at = ScreenCentreOf("Canvas/ToolPanel/LaserButton");
    ASSERT_TRUE(at.has_value());
    drive::Tap(engine, *at, kDt);
    EXPECT_EQ(engine.FindFirst<SandboxTools>()->tool, SandboxTools::kLaser) << "a tap on the panel chose the tool";
  }
}

// "Throw Power: 927.271": the power reads as a whole number, and only while the thrower is live.
TEST_F(Sandbox, ThrowPowerShowsAsAWholeNumberWithTheBallToolOnly) {
  Open();
  SceneObject* label = engine.FindByPath("Canvas/ThrowPower");
  ASSERT_NE(label, nullptr);
  engine.RunFrames(1, kDt);
  EXPECT_FALSE(label->ActiveSelf()) << "no power with the gun";
  Press("Canvas/ToolPanel/BallButton");
  for (int i = 0; i < 7; ++i) {
    InputSystem::Find()->Push(InputEvent::Wheel({0, 1}));
    engine.RunFrames(1, kDt);
  }
  engine.RunFrames(1, kDt);
  const float power = engine.FindFirst<ThrowBall>()->forceMultiplier;
  EXPECT_NE(power, std::round(power)) << "the power itself grows by a hundredth per frame";
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_EQ(label->FindChild("Label")->GetComponent<Text>()->text, "Throw Power: " + std::to_string(std::lround(power)));
  Press("Canvas/ToolPanel/GunButton");
  engine.RunFrames(1, kDt);
  EXPECT_FALSE(label->ActiveSelf());
}

// Night dimmed the sky only; the sun and the ambient light now follow, and Day brings both back.
TEST_F(Sandbox, NightDarkensTheLightsAndDayRestoresThem) {
  Open();
  const Light* sun = engine.Find("Sun")->GetComponent<Light>();
  const Color dayAmbient = RenderSettings::Current().ambientLight;
  const float daySun = sun->intensity;
  Press("Canvas/ToolPanel/NightButton");
  EXPECT_LT(sun->intensity, daySun * 0.5f);
  EXPECT_LT(RenderSettings::Current().ambientLight.r + RenderSettings::Current().ambientLight.g +
                RenderSettings::Current().ambientLight.b,
            0.5f * (dayAmbient.r + dayAmbient.g + dayAmbient.b));
  EXPECT_EQ(RenderSettings::Current().skybox->Name(), "SandboxNight");
  Press("Canvas/ToolPanel/DayButton");
  EXPECT_EQ(sun->intensity, daySun);
  EXPECT_EQ(RenderSettings::Current().ambientLight.r, dayAmbient.r);
  EXPECT_EQ(RenderSettings::Current().skybox->Name(), "SandboxDay");
}

// The yard's lamps follow the sky the Night and Day buttons show: pools are switched off by
// day (not merely transparent, so they are never drawn) and on at night, with the heads lit.
TEST_F(Sandbox, NightButtonSwitchesOnTheYardLampPoolsAndDaySwitchesThemOff) {
  RendererOptions o;
  o.backend = RenderBackendKind::Null;
  Renderer& renderer = engine.AddSystem(Renderer::Create(o));
  OpenForPlay();
  SceneObject* lamps = engine.Find("YardLamps");
  ASSERT_NE(lamps, nullptr);
  ASSERT_GE(lamps->Children().size(), 4u);
  auto poolsShown = [&] {
    int shown = 0;
    for (SceneObject* lamp : lamps->Children())
      if (SceneObject* pool = lamp->FindChild("LightPool"); pool && pool->ActiveInHierarchy()) ++shown;
    return shown;
  };
  const int dayDraws = renderer.LastFrameStats().objectsDrawn;
  EXPECT_EQ(poolsShown(), 0) << "no pools by day";
  const auto& head = lamps->Children()[0]->GetComponent<MeshRenderer>()->SharedMaterials()[1];
  const float dayGlow = head->GetColor("_EmissionColor", Color::Black()).r;

  ASSERT_TRUE(PressButtonAt("Canvas/ToolPanel/NightButton").pressed);
  engine.RunFrames(2, kDt);
  EXPECT_EQ(poolsShown(), static_cast<int>(lamps->Children().size()));
  EXPECT_GT(head->GetColor("_EmissionColor", Color::Black()).r, dayGlow + 0.3f) << "the lamp heads light up";
  EXPECT_GT(renderer.LastFrameStats().objectsDrawn, dayDraws) << "the pools are drawn at night";

  ASSERT_TRUE(PressButtonAt("Canvas/ToolPanel/DayButton").pressed);
  engine.RunFrames(2, kDt);
  EXPECT_EQ(poolsShown(), 0);
  EXPECT_EQ(renderer.LastFrameStats().objectsDrawn, dayDraws) << "by day the pools cost no draw";
}

// The playground stands under the cities' sky and on a floor with a picture, not a flat colour.
TEST_F(Sandbox, HasTheSkyAndATexturedGround) {
  RendererOptions o;
  o.backend = RenderBackendKind::Null;
  engine.AddSystem(Renderer::Create(o));
  Open();
  ASSERT_NE(RenderSettings::Current().skybox, nullptr);
  EXPECT_EQ(RenderSettings::Current().skybox->Shader(), ShaderKind::Sky);
  SceneObject* ground = engine.Find("Terrain");
  ASSERT_NE(ground, nullptr);
  const auto& material = ground->GetComponent<MeshRenderer>()->SharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material->MainTexture(), 0u);
  EXPECT_GT(ground->GetComponent<MeshFilter>()->SharedMesh()->Triangles(0).size(), 6u * 100)
      << "laid as many tiles";
  // The floor still stops what falls on it.
  const auto hit = Physics::Raycast(Ray{{30, 10, 30}, {0, -1, 0}}, 50);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
}

TEST_F(Sandbox, HelpButtonShowsAndHidesTheControls) {
  OpenForPlay();
  SceneObject* help = engine.FindByPath("Canvas/Controls");
  ASSERT_NE(help, nullptr);
  // The panel is hidden at first, so the path lookup above also has to reach inactive objects.
  EXPECT_FALSE(help->ActiveSelf());
  Press("Canvas/ToolPanel/HelpButton");
  EXPECT_TRUE(help->ActiveSelf());
  Press("Canvas/ToolPanel/HelpButton");
  EXPECT_FALSE(help->ActiveSelf());
}

// Slow motion is ended in three ways: by its own switch, by a reset while it is on, and by loading
// another scene while it is on. Each must bring the scale back to exactly 1.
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
  // The rebuilt tools must agree with the clock; if they still believed time was slow, the next
  // toggle would switch the wrong way.
  EXPECT_FALSE(engine.FindFirst<SandboxTools>()->SlowMotionOn());
  engine.FindFirst<SandboxTools>()->ToggleSlowMotion();
  ASSERT_TRUE(engine.Scenes().Load("GameplayTest"));
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Time::Scale(), 1.0f) << "leaving the playground restores normal speed";
}

// The playground is no dead end: its Menu button and the back key both lead to the main menu,
// and slow motion does not come along.
TEST_F(Sandbox, MenuButtonAndBackKeyLeaveForTheMainMenu) {
  // The second round starts from the main menu, so it also shows that the playground opens again
  // in the same engine.
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "menu button");
    OpenForPlay();
    engine.FindFirst<SandboxTools>()->ToggleSlowMotion();
    if (backKey) {
      // A frame passes between down and up so that the press is seen by itself, and the release
      // keeps the key from staying held.
      InputSystem::Find()->Push(InputEvent::KeyDown(Key::Escape));
      engine.RunFrames(1, kDt);
      InputSystem::Find()->Push(InputEvent::KeyUp(Key::Escape));
    } else {
      Press("Canvas/ToolPanel/MenuButton");
    }
    engine.RunFrames(3, kDt);
    EXPECT_EQ(engine.Scenes().ActiveName(), "MainMenu");
    EXPECT_EQ(Time::Scale(), 1.0f);
  }
}

TEST_F(Sandbox, CameraKeepsItsLimits) {
  // Uses a bare camera without loading the scene, since the limits are the component's own.
  SceneObject& o = engine.CreateObject("Cam");
  auto& cam = o.AddComponent<SandboxCamera>();
  // The drag is far larger than the whole range, so the result is the limit itself: negative y
  // raises the pitch to 85, positive y lowers it to 5.
  cam.Orbit({0, -10000});
  EXPECT_EQ(cam.pitch, 85.0f);
  cam.Orbit({0, 10000});
  EXPECT_EQ(cam.pitch, 5.0f);
  cam.Zoom(1000);
  EXPECT_EQ(cam.distance, cam.minDistance);
  cam.Zoom(-1000);
  EXPECT_EQ(cam.distance, cam.maxDistance);
  // Positive zoom moves closer, so an infinite one taken at face value would end at minDistance.
  // Staying at maxDistance shows it was dropped.
  cam.Zoom(std::numeric_limits<float>::infinity());
  EXPECT_EQ(cam.distance, cam.maxDistance) << "non-finite zoom ignored";
  cam.Pan({1e7f, 1e7f});
  EXPECT_LE(std::abs(cam.focus.x), cam.panLimit);
  EXPECT_LE(std::abs(cam.focus.z), cam.panLimit);
  // Brings the transform in line with the fields before the position is read.
  cam.Apply();
  // The camera looks at its focus from its distance.
  const Vec3 toFocus = cam.focus - o.GetTransform().Position();
  EXPECT_NEAR(toFocus.Length(), cam.distance, 1e-3f);
  // For unit vectors, a dot product above 0.999 means the two directions differ by less than about
  // 2.6 degrees.
  EXPECT_GT(Vec3::Dot(toFocus.Normalized(), o.GetTransform().Forward()), 0.999f);
}

// The keys pan the view the way they point, whichever way the camera has turned (they once
// pulled the ground as a drag does, so the right arrow slid the view to the left).
TEST_F(Sandbox, ArrowKeysAndWasdPanTheWayTheyPoint) {
  struct Case {
    Key key;
    float right, ahead;  // expected sign of the focus's movement along the camera's right and ahead
  };
  const Case cases[] = {{Key::Right, 1, 0}, {Key::Left, -1, 0}, {Key::Up, 0, 1}, {Key::Down, 0, -1},
                        {Key::D, 1, 0},     {Key::A, -1, 0},    {Key::W, 0, 1},  {Key::S, 0, -1}};
  SceneObject& o = engine.CreateObject("Cam");
  auto& cam = o.AddComponent<SandboxCamera>();
  for (const float yaw : {0.0f, 90.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "yaw " << yaw << ", key " << static_cast<int>(c.key));
      cam.focus = {0, 2, 0};
      cam.yaw = yaw;
      InputSystem::Find()->Push(InputEvent::KeyDown(c.key));
      engine.RunFrames(20, kDt);
      InputSystem::Find()->Push(InputEvent::KeyUp(c.key));
      engine.RunFrames(40, kDt);  // the smoothed axis falls back to rest
      const Vec3 moved = cam.focus - Vec3{0, 2, 0};
      const Quat turn = Quat::Euler(0, yaw, 0);
      const float right = Vec3::Dot(moved, turn * Vec3::Right()), ahead = Vec3::Dot(moved, turn * Vec3::Forward());
      EXPECT_NEAR(right, c.right * std::abs(right), 1e-4f);
      EXPECT_NEAR(ahead, c.ahead * std::abs(ahead), 1e-4f);
      EXPECT_GT(std::abs(right) + std::abs(ahead), 0.5f) << "the key hardly moved the view";
    }
  }
}

}  // namespace
}  // namespace rubble
