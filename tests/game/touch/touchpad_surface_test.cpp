// The touch surface as the gameplay scene has it: a full-screen UI element behind the widgets,
// fed by scripted fingers through the input system and the UI's pointer router.
#include <vector>

#include <gtest/gtest.h>

#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/input_system.h"
#include "platform/input/virtual_axis.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble::test {
namespace {

// The axes, the drag flag and the two tap events are static and outlive a single engine, so they
// are cleared both before and after each test. The fire handler captures the fixture and must be
// gone before the fixture is.
class TouchSurfaceTest : public ::testing::Test {
 protected:
  TouchSurfaceTest() {
    VirtualAxes::Clear();
    Touchpad::isBeingDrag = false;
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    UiSystem::Ensure();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& surface = engine.CreateObject("Touchpad", &canvas);
    surface.AddComponent<RectTransform>().Stretch();
    surface.AddComponent<Image>().color = Color::Clear();
    pad = &surface.AddConfigured<Touchpad>([](Touchpad& t) {
      t.HorizontalAxisName = "Mouse X";
      t.VerticalAxisName = "Mouse Y";
    });
    token = Touchpad::fire.Add([this](Vec2 p) { taps.push_back(p); });
    // Lets the canvas and the surface start up before a test puts a finger down.
    engine.RunFrames(3);
  }
  ~TouchSurfaceTest() override {
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    Touchpad::isBeingDrag = false;
    VirtualAxes::Clear();
  }

  Engine engine;
  Touchpad* pad = nullptr;
  Event<Vec2>::Token token = 0;
  std::vector<Vec2> taps;
};

// The limit is strict: 0.19 s is a tap, 0.2 s is not. The count therefore stays at 1 after the
// second press and reaches 2 with the plain tap.
TEST_F(TouchSurfaceTest, ScriptedTapsAtTheThreshold) {
  drive::PressAndRelease(engine, {640, 360}, 0.19);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], Vec2(640, 360));
  drive::PressAndRelease(engine, {640, 360}, 0.2);
  EXPECT_EQ(taps.size(), 1u) << "a 0.2 s press is a drag";
  drive::Tap(engine, {100, 50});
  EXPECT_EQ(taps.size(), 2u);
  EXPECT_FALSE(Touchpad::isBeingDrag);
}

TEST_F(TouchSurfaceTest, DragDrivesNamedAxesAndFlagWhileHeld) {
  drive::FingerDown(0, {500, 500});
  engine.Tick();
  EXPECT_TRUE(Touchpad::isBeingDrag);
  // The finger moves from (500, 500) to (520, 490). Screen y grows downward and the vertical axis
  // upward, so the axes read 20 and +10.
  drive::FingerMove(0, {520, 490});
  engine.Tick();
  EXPECT_FLOAT_EQ(pad->HorizontalValue(), 20);
  EXPECT_FLOAT_EQ(pad->VerticalValue(), 10);
  drive::FingerUp(0, {520, 490});
  engine.Tick();
  EXPECT_FALSE(Touchpad::isBeingDrag);
  EXPECT_EQ(taps.size(), 1u) << "a quick flick is still a tap: only the press time counts";
}

// A pinch has two fingers down, and a tap needs a release with only one.
TEST_F(TouchSurfaceTest, PinchReleaseLaunchesNothing) {
  drive::Pinch(engine, {640, 360}, 100, 300, 0.05);
  EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace rubble::test
