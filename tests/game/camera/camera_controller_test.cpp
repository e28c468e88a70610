// The free camera: drag pan within limits, pinch zoom within 20..60 degrees, the frame-rate
// readout and the random shake reached through CameraShake.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/input/input_driver.h"
#include "platform/input/input_system.h"
#include "platform/input/virtual_axis.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace rubble::test {
namespace {

// Runs the free camera in a live engine: the tests write axis values, finger and wheel events or a
// shake request, tick the engine, then read the position, field of view or readout text. The axes,
// drag flag, random state and input system live outside the fixture, so the constructor prepares
// them before the controller exists and the destructor resets the flag and the axes. A fixed seed
// makes the random shake repeatable. The closing test does without the fixture because it needs
// the shake entry point with no controller registered.
class CameraControllerTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  CameraControllerTest() {
    VirtualAxes::Clear();
    Touchpad::isBeingDrag = false;
    Random::InitState(77);
    InputSystem::Ensure();
    rig = &engine.CreateObject("FreeCamera");
    rig->SetTag("MainCamera");
    camera = &rig->AddComponent<Camera>();
    // The label is built before the controller because the configure callback dereferences fps.
    SceneObject& label = engine.CreateObject("Fps");
    fps = &label.AddComponent<Text>();
    controller = &rig->AddConfigured<CameraController>([&](CameraController& c) { c.fpsCount = *fps; });
    dragX.Register();
    dragY.Register();
    // This tick lets the controller start; the registration test reads the result without ticking
    // again.
    engine.Tick(kDt);
  }
  ~CameraControllerTest() override {
    Touchpad::isBeingDrag = false;
    VirtualAxes::Clear();
  }

  Vec3 Position() const { return rig->GetTransform().LocalPosition(); }

  // Members are destroyed in reverse order, so the axes outlive the engine declared below them.
  VirtualAxis dragX{"Mouse X"}, dragY{"Mouse Y"};
  Engine engine;
  SceneObject* rig = nullptr;
  Camera* camera = nullptr;
  Text* fps = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, StartRegistersAndTakesMainCamera) {
  EXPECT_EQ(CameraShake::cameraController.Get(), controller);
  EXPECT_EQ(controller->mainCamera.Get(), camera);
}

TEST_F(CameraControllerTest, VerticalDragMovesAlongMinusXHorizontalAlongZ) {
  dragY.Update(2);
  engine.Tick(kDt);
  EXPECT_NEAR(Position().x, -2 * kDt, 1e-5);
  EXPECT_NEAR(Position().z, 0, 1e-6);
  dragY.Update(0);
  dragX.Update(3);
  engine.Tick(kDt);
  EXPECT_NEAR(Position().z, 3 * kDt, 1e-5);
  EXPECT_FLOAT_EQ(Position().y, 0);
}

TEST_F(CameraControllerTest, PanStaysWithinLimits) {
  // At 1000 units a second one frame would pan about 16.7 units, so the limit of 5 is met at once
  // and the later frames check that it holds.
  dragX.Update(1000);
  dragY.Update(-1000);
  engine.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(Position().x, 5);
  EXPECT_FLOAT_EQ(Position().z, 5);
  dragX.Update(-1000);
  dragY.Update(1000);
  engine.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(Position().x, -5);
  EXPECT_FLOAT_EQ(Position().z, -5);
}

TEST_F(CameraControllerTest, PinchZoomIsARateWithinLimitsAndResetsOnRelease) {
  drive::FingerDown(0, {900, 500});
  drive::FingerDown(1, {1100, 500});
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(controller->initialPinchDistance, 200);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);

  // Spread by 100 px: the view narrows by 1 degree every frame while held apart.
  drive::FingerMove(0, {850, 500});
  drive::FingerMove(1, {1150, 500});
  engine.Tick(kDt);
  EXPECT_NEAR(camera->fieldOfView, 59, 1e-4);
  engine.Tick(kDt);
  EXPECT_NEAR(camera->fieldOfView, 58, 1e-4);
  // From 58 degrees, 100 more frames at one degree each would end at -42; the lower limit stops
  // the zoom at 20.
  engine.RunFrames(100, kDt);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20);

  drive::FingerUp(1, {1150, 500});
  engine.RunFrames(2, kDt);
  EXPECT_FLOAT_EQ(controller->initialPinchDistance, 0);

  // Closer than at the start of a new pinch: the view widens, up to 60.
  drive::FingerDown(1, {1150, 500});
  // The start distance has to be taken before the finger moves: this tick sees 850 to 1150, or 300
  // px, and the move then closes the gap to 100 px.
  engine.Tick(kDt);
  drive::FingerMove(1, {950, 500});
  engine.RunFrames(100, kDt);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(CameraControllerTest, WheelZoomsInStepsBothWaysWithinLimits) {
  struct Case {
    float notches;
    float fieldOfView;  // after the notches, from the default 60
  };
  // The cases share one camera, so each starts from the previous result at 3 degrees a notch: 60,
  // 57, 60, 54, then 144 held to 60, then -30 held to 20.
  for (const Case c : {Case{1, 57}, Case{-1, 60}, Case{2, 54}, Case{-30, 60}, Case{30, 20}}) {
    SCOPED_TRACE(c.notches);
    InputSystem::Ensure().Push(InputEvent::Wheel({0, c.notches}));
    engine.Tick(kDt);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
  }
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20) << "no wheel, no change";
}

TEST_F(CameraControllerTest, ReadoutShowsSmoothedFrameRate) {
  engine.RunFrames(200, kDt);
  EXPECT_NEAR(controller->deltaTime, kDt, 1e-5);
  EXPECT_NEAR(std::atof(fps->text.c_str()), 60.0, 0.01);
  EXPECT_LE(fps->text.size(), 9u) << "general format, at most seven significant digits";
}

TEST_F(CameraControllerTest, RandomShakeStaysWithinIntensityAndRestores) {
  rig->GetTransform().SetLocalPosition({1, 2, 3});
  const Vec3 start{1, 2, 3};
  CameraShake::ShakeCamera(0.5f, 0.25f);
  bool moved = false;
  // 25 frames are about 0.42 s, inside the 0.5 s shake; the 10 frames after the loop bring the
  // total to 0.58 s, past its end.
  for (int i = 0; i < 25; ++i) {
    const Vec3 d = Position() - start;
    EXPECT_LE(std::abs(d.x), 0.25f);
    EXPECT_LE(std::abs(d.y), 0.25f);
    EXPECT_LE(std::abs(d.z), 0.25f);
    moved = moved || d.Length() > 0;
    engine.Tick(kDt);
  }
  EXPECT_TRUE(moved);
  engine.RunFrames(10, kDt);
  EXPECT_EQ(Position(), start);
}

TEST_F(CameraControllerTest, FingerDownEndsRandomShake) {
  const Vec3 start = Position();
  CameraShake::ShakeCamera(5, 1);
  engine.Tick(kDt);
  // The shake has nearly 5 s left here, so a return to the start can come only from the flag.
  Touchpad::isBeingDrag = true;
  engine.Tick(kDt);
  EXPECT_EQ(Position(), start);
}

TEST(CameraShakeEntry, WithoutControllerDoesNothing) {
  Engine engine;
  // The registration is static and may still hold a controller from an earlier test.
  CameraShake::cameraController.Reset();
  CameraShake::ShakeCamera(1, 1);
  SUCCEED();
}

}  // namespace
}  // namespace rubble::test
