// The on-screen joystick: where the finger is in the circle becomes the two axis values, and a
// finger through the input system and the UI's pointer router reaches them.
#include <gtest/gtest.h>

#include "game/vehicles/virtual_joystick.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/virtual_axis.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble::test {
namespace {

TEST(VirtualJoystickTest, FingerOffsetBecomesAxisValues) {
  // Each value is the finger's offset from (100, 100) divided by the radius of 100, with y turned
  // round. For (150, 100) that is 50 / 100 = 0.5.
  const struct {
    Vec2 finger;
    float h, v;
    const char* what;
  } cases[] = {
      {{100, 100}, 0, 0, "centre"},
      {{150, 100}, 0.5f, 0, "half way right"},
      {{100, 50}, 0, 0.5f, "half way up (screen y grows down)"},
      {{100, 300}, 0, -1, "far below: held at the rim"},
      {{200, 200}, 0.70711f, -0.70711f, "corner beyond the rim: the direction is kept"},
      {{103, 102}, 0, 0, "inside the dead zone"},
  };
  // Worked through: 200 below the centre is twice the radius and is cut to -1. The corner (100,
  // 100) away has length 141.4 and is scaled to length 1, giving 0.70711 on each axis. An offset
  // of (3, 2) has length 3.6, under 4 % of the radius, and reads as zero.
  for (const auto& c : cases) {
    VirtualJoystick j;
    j.MoveTo(c.finger, {100, 100}, 100);
    EXPECT_NEAR(j.horizontal, c.h, 1e-4f) << c.what;
    EXPECT_NEAR(j.vertical, c.v, 1e-4f) << c.what;
  }
  VirtualJoystick j;
  // The offset is divided by the radius, so zero needs its own path. Without one the axis would
  // become infinite or not a number.
  j.MoveTo({150, 100}, {100, 100}, 0);
  EXPECT_EQ(j.horizontal, 0) << "a circle without size gives no value";
}

// A small scene with a canvas, the stick's circle and its knob, for driving the stick with real
// finger events. The axis registry is static, so it is cleared before and after each test.
class JoystickOnScreen : public ::testing::Test {
 protected:
  JoystickOnScreen() {
    VirtualAxes::Clear();
    UiSystem::Ensure();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& o = engine.CreateObject("Joystick", &canvas);
    o.AddComponent<RectTransform>().Place({0, 1}, {300, 300}, {70, -70});
    o.AddComponent<Image>();
    SceneObject& knob = engine.CreateObject("Knob", &o);
    knob.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {100, 100});
    // The knob is created first because the configure step refers to it. The stick is owned by its
    // scene object, so this pointer is valid only while the engine lives.
    stick = &o.AddConfigured<VirtualJoystick>([&](VirtualJoystick& j) { j.knob = knob; });
    engine.RunFrames(2);
    // The rectangle is stored for use as finger positions, so it is read after an explicit layout.
    // A test that moved the stick would have to read it again.
    UiSystem::Find()->Layout();
    rect = UiSystem::Find()->ScreenRect(o);
  }
  ~JoystickOnScreen() override { VirtualAxes::Clear(); }

  Engine engine;
  VirtualJoystick* stick = nullptr;
  UiRect rect;
};

TEST_F(JoystickOnScreen, DragPublishesHorizontalAndVerticalUntilRelease) {
  const Vec2 c = rect.Center();
  const float r = rect.w * 0.5f;
  drive::FingerDown(1, c);
  engine.Tick();
  // The offset (0.5 r, -r) is 1.118 r long. Pulled back to the rim it becomes about 0.447 to the
  // right and 0.894 up, just above the two limits checked below.
  drive::FingerMove(1, c + Vec2(r * 0.5f, -r));  // up and a little right, beyond the rim
  engine.Tick();
  EXPECT_GT(Input::GetAxis("Vertical"), 0.85f);
  EXPECT_GT(Input::GetAxis("Horizontal"), 0.4f);
  const Vec2 knob = stick->knob->GetComponent<RectTransform>()->AnchoredPosition();
  EXPECT_GT(knob.x, 0);
  // The knob's own coordinates also grow downwards, so a knob pushed up has a negative y.
  EXPECT_LT(knob.y, 0) << "the knob follows the finger up";
  drive::FingerUp(1, c + Vec2(r * 0.5f, -r));
  // One frame after the release both axes read exactly 0, with no decay as there is on the touch
  // surface.
  engine.Tick();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FALSE(stick->dragging);
}

TEST_F(JoystickOnScreen, HiddenJoystickPublishesNothing) {
  // Set without a finger; the next tick is what publishes the value to the axis.
  stick->vertical = 1;
  engine.Tick();
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  stick->Object().SetActive(false);
  // Hiding the stick removes the axis within the SetActive call. A lookup of a name that is no
  // longer registered then gives 0.
  EXPECT_FALSE(VirtualAxes::Exists("Vertical"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  stick->Object().SetActive(true);
  engine.Tick();
  // The field still held 1 when the stick was hidden. If that were kept, a vehicle would set off
  // by itself when its controls returned.
  EXPECT_EQ(Input::GetAxis("Vertical"), 0) << "it comes back centred";
}

}  // namespace
}  // namespace rubble::test
