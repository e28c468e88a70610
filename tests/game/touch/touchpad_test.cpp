// The touch surface: taps shorter than 0.2 s with one finger raise `fire`; drags drive the two
// named axes, which rest at 0 when the finger stops and decay after release.
#include <vector>

#include <gtest/gtest.h>

#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/input/input_system.h"
#include "platform/input/virtual_axis.h"

namespace rubble::test {
namespace {

// Most tests call the pad's pointer handlers directly with made-up events and use engine ticks
// only to let game time pass. The static flag, events and axes are cleared first, because another
// test may have left them set.
class TouchpadTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  TouchpadTest() {
    VirtualAxes::Clear();
    Touchpad::isBeingDrag = false;
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    // Start away from time 0 so press times are ordinary numbers.
    engine.RunFrames(4, 0.25);
  }
  ~TouchpadTest() override {
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    Touchpad::isBeingDrag = false;
  }

  // The tick lets the new component start, which puts its axes in place, before a test calls its
  // handlers. The engine owns the pad; the reference is good only while the fixture's engine
  // lives.
  Touchpad& MakePad() {
    SceneObject& o = engine.CreateObject("Touchpad");
    Touchpad& pad = o.AddComponent<Touchpad>();
    engine.Tick(kDt);
    return pad;
  }
  // Kept out of the constructor because one test needs fire to have no subscriber at first. The
  // handler captures this, so the destructor has to clear fire.
  void ListenForTaps() {
    Touchpad::fire.Add([this](Vec2 p) { taps.push_back(p); });
  }
  static PointerEventData At(Vec2 position, Vec2 delta = {}) {
    PointerEventData e;
    e.position = position;
    e.delta = delta;
    return e;
  }

  Engine engine;
  std::vector<Vec2> taps;
};

// A press length in seconds and whether its release should raise fire.
struct HoldCase {
  double seconds;
  bool taps;
};

class TouchpadHold : public TouchpadTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TouchpadHold, ShortPressIsATap) {
  Touchpad& pad = MakePad();
  ListenForTaps();
  pad.OnPointerDown(At({100, 200}));
  EXPECT_TRUE(Touchpad::isBeingDrag);
  // One frame as long as the whole press: the pad measures the hold in game time, so no real
  // waiting is needed.
  engine.Tick(GetParam().seconds);
  pad.OnPointerUp(At({110, 205}));
  EXPECT_FALSE(Touchpad::isBeingDrag);
  if (GetParam().taps) {
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], Vec2(110, 205)) << "the release position is sent";
  } else {
    EXPECT_TRUE(taps.empty());
  }
}

// The values close in on the limit from both sides; 0.2 itself is already too long for a tap.
INSTANTIATE_TEST_SUITE_P(Table, TouchpadHold,
                         ::testing::Values(HoldCase{0.0, true}, HoldCase{0.1, true}, HoldCase{0.19, true},
                                           HoldCase{0.2, false}, HoldCase{0.3, false}));

// The same limit, with the hold built up over many short frames instead of one long one. The first
// press adds a tap and the second does not, so one tap is left at the end.
TEST_F(TouchpadTest, TapThroughInputFramesUsesGameTime) {
  Touchpad& pad = MakePad();
  ListenForTaps();
  pad.OnPointerDown(At({10, 10}));
  engine.RunFrames(11, kDt);  // 0.183 s
  pad.OnPointerUp(At({10, 10}));
  pad.OnPointerDown(At({10, 10}));
  engine.RunFrames(13, kDt);  // 0.217 s
  pad.OnPointerUp(At({10, 10}));
  EXPECT_EQ(taps.size(), 1u);
}

// The press has no length at all, so the hold time would allow a tap; only the touch count of 2
// prevents it. The fingers go through the input system because that is where the count comes from.
TEST_F(TouchpadTest, ReleaseWithTwoFingersDownIsNoTap) {
  InputSystem::Ensure();
  Touchpad& pad = MakePad();
  ListenForTaps();
  drive::FingerDown(0, {100, 100});
  drive::FingerDown(1, {300, 100});
  engine.Tick(kDt);
  ASSERT_EQ(Input::TouchCount(), 2);
  pad.OnPointerDown(At({100, 100}));
  pad.OnPointerUp(At({100, 100}));
  EXPECT_TRUE(taps.empty());
}

// A tap with nobody listening is lost, not stored: after subscribing, only the second tap arrives,
// so the count is 1 and not 2.
TEST_F(TouchpadTest, TapWithoutSubscriberRaisesNothing) {
  Touchpad& pad = MakePad();
  pad.OnPointerDown(At({1, 1}));
  pad.OnPointerUp(At({1, 1}));
  EXPECT_EQ(Touchpad::fire.HandlerCount(), 0u);
  ListenForTaps();
  pad.OnPointerDown(At({1, 1}));
  pad.OnPointerUp(At({1, 1}));
  EXPECT_EQ(taps.size(), 1u);
}

// With no names configured the pad uses Horizontal and Vertical. Disabling it takes both out of
// the lookup.
TEST_F(TouchpadTest, AxesAreRegisteredWhileEnabled) {
  Touchpad& pad = MakePad();
  EXPECT_TRUE(VirtualAxes::Exists("Horizontal"));
  EXPECT_TRUE(VirtualAxes::Exists("Vertical"));
  pad.SetEnabled(false);
  EXPECT_FALSE(VirtualAxes::Exists("Horizontal"));
  EXPECT_FALSE(VirtualAxes::Exists("Vertical"));
}

// The values can be read by name straight after OnDrag, with no tick between.
TEST_F(TouchpadTest, DragFeedsTheNamedAxisLookup) {
  SceneObject& o = engine.CreateObject("Touchpad");
  Touchpad& pad = o.AddConfigured<Touchpad>([](Touchpad& t) {
    t.HorizontalAxisName = "Mouse X";
    t.VerticalAxisName = "Mouse Y";
  });
  engine.Tick(kDt);
  pad.OnPointerDown(At({100, 100}));
  pad.OnDrag(At({112, 95}, {12, -5}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 12);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 5) << "dragging up the screen is a positive vertical axis";
}

// The drag of (8, 4) gives axes of 8 and -4. They survive two frames without a new OnDrag and drop
// to 0 on the third. The finger is still down, so the drag flag and _isCurrentlyTweaking stay
// true.
TEST_F(TouchpadTest, RestingFingerZeroesAxesAfterThreeFrames) {
  Touchpad& pad = MakePad();
  pad.OnPointerDown(At({100, 100}));
  pad.OnDrag(At({108, 104}, {8, 4}));
  engine.RunFrames(2, kDt);
  EXPECT_FLOAT_EQ(pad.HorizontalValue(), 8) << "two frames without movement keep the value";
  EXPECT_FLOAT_EQ(pad.VerticalValue(), -4);
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(pad.HorizontalValue(), 0);
  EXPECT_FLOAT_EQ(pad.VerticalValue(), 0);
  EXPECT_TRUE(Touchpad::isBeingDrag);
  EXPECT_TRUE(pad._isCurrentlyTweaking);
}

// Each frame takes off 3 * dt of the value, a factor of 0.95 at 60 frames per second: 10 becomes
// 9.5 after the first tick. After all 121 ticks about 0.02 is left, under the 0.05 limit. The
// value shrinks every frame but never crosses zero.
TEST_F(TouchpadTest, InertiaDecaysAfterRelease) {
  Touchpad& pad = MakePad();
  pad.OnPointerDown(At({0, 0}));
  pad.OnDrag(At({10, 0}, {10, 0}));
  pad.OnPointerUp(At({10, 0}));
  EXPECT_FLOAT_EQ(pad.HorizontalValue(), 10) << "inertia keeps the value at release";
  engine.Tick(kDt);
  EXPECT_NEAR(pad.HorizontalValue(), 10 * (1 - 3 * kDt), 1e-4);
  float previous = pad.HorizontalValue();
  for (int i = 0; i < 120; ++i) {
    engine.Tick(kDt);
    EXPECT_LT(pad.HorizontalValue(), previous);
    EXPECT_GE(pad.HorizontalValue(), 0);
    previous = pad.HorizontalValue();
  }
  EXPECT_LT(previous, 0.05f);
}

// Without inertia the axes are 0 as soon as OnPointerUp returns; no tick is needed.
TEST_F(TouchpadTest, WithoutInertiaReleaseZeroesAxes) {
  SceneObject& o = engine.CreateObject("Touchpad");
  Touchpad& pad = o.AddConfigured<Touchpad>([](Touchpad& t) { t.PreserveInertia = false; });
  engine.Tick(kDt);
  pad.OnPointerDown(At({0, 0}));
  pad.OnDrag(At({10, 7}, {10, 7}));
  pad.OnPointerUp(At({10, 7}));
  EXPECT_FLOAT_EQ(pad.HorizontalValue(), 0);
  EXPECT_FLOAT_EQ(pad.VerticalValue(), 0);
}

// The axis values expected for a press that carries a movement of (3, -6).
struct AxisCase {
  int controlMoveAxis;
  float horizontal;
  float vertical;
};

class TouchpadAxes : public TouchpadTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(TouchpadAxes, ControlMoveAxisChoosesDrivenAxes) {
  SceneObject& o = engine.CreateObject("Touchpad");
  Touchpad& pad = o.AddConfigured<Touchpad>([](Touchpad& t) { t.ControlMoveAxis = GetParam().controlMoveAxis; });
  engine.Tick(kDt);
  pad.OnPointerDown(At({0, 0}, {3, -6}));  // a press counts as a drag with its own movement
  EXPECT_FLOAT_EQ(pad.HorizontalValue(), GetParam().horizontal);
  EXPECT_FLOAT_EQ(pad.VerticalValue(), GetParam().vertical);
}

// Mode 3 drives both axes, 1 only the horizontal, 2 only the vertical and 0 neither. An axis that
// is not driven stays at 0, and the movement of -6 reads as +6.
INSTANTIATE_TEST_SUITE_P(Table, TouchpadAxes,
                         ::testing::Values(AxisCase{3, 3, 6}, AxisCase{1, 3, 0}, AxisCase{2, 0, 6},
                                           AxisCase{0, 0, 0}));

// isBeingDrag is one flag shared by all pads. Disabling a pressed pad does not clear it; the next
// release does, even on another pad.
TEST_F(TouchpadTest, DisabledWhilePressedLeavesDragFlagUntilNextRelease) {
  Touchpad& pad = MakePad();
  Touchpad& other = MakePad();
  pad.OnPointerDown(At({0, 0}));
  pad.SetEnabled(false);
  EXPECT_TRUE(Touchpad::isBeingDrag);
  other.OnPointerDown(At({0, 0}));
  other.OnPointerUp(At({0, 0}));
  EXPECT_FALSE(Touchpad::isBeingDrag);
}

}  // namespace
}  // namespace rubble::test
