/*
 * Checks how pushed events become the state that Input reports: touches, keys, buttons, mouse axes
 * and pointer events. Push queues an event and Frame ticks the engine, which applies the queue, so
 * the reads after a Frame describe that frame. An up that follows its own down within one frame is
 * held back to the next, together with the events queued behind it. Fingers and the mouse feed
 * common state: the first finger moves the pointer, and the primary mouse button acts as a finger.
 */
#include <gtest/gtest.h>

#include "input/input_fixture.h"

namespace rubble {
namespace {

using test::InputFixture;
using InputState = InputFixture;

TEST_F(InputState, TouchPhasesFollowTheFingerAcrossFrames) {
  Push(InputEvent::TouchDown(3, {100, 200}));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  Push(InputEvent::TouchMove(3, {110, 190}));
  Push(InputEvent::TouchMove(3, {120, 180}));  // several moves in one frame add up
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the sum over the frame, (10, -10) twice, while startPosition stays at the point
  // of the press.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, -20));
  EXPECT_EQ(Input::GetTouch(0).startPosition, Vec2(100, 200));

  // A frame without events still updates the touch: the old delta is cleared, so movement is not
  // counted twice.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  Push(InputEvent::TouchUp(3, {120, 180}));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1) << "a finger that lifted this frame is still reported";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  // The argument is a position in the list, not a finger id. Began is also what an idle touch
  // holds, so callers need TouchCount to tell whether a touch is real.
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range reads as an idle touch";
}

TEST_F(InputState, DownAndUpPushedTogetherAreSeenInTwoFrames) {
  Push(InputEvent::TouchDown(0, {5, 5}));
  Push(InputEvent::TouchUp(0, {5, 5}));
  // Escape has nothing to do with the finger, but it is queued behind the deferred up and so waits
  // with it.
  Push(InputEvent::KeyDown(Key::Escape));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::BackKeyDown()) << "events after a deferred one keep their order";
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::BackKeyDown());
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::BackKeyDown()) << "the edge lasts one frame";
  // GetKey reports the held state, which lasts until a key-up arrives; none was pushed here.
  EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputState, KeyTappedWithinOneFrameIsDownThenUp) {
  Push(InputEvent::KeyDown(Key::Space));
  Push(InputEvent::KeyUp(Key::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  // Space also drives the "Jump" button, so the same edge is seen under both names.
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_FALSE(Input::GetKeyUp(Key::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputState, MultiTouchOffIgnoresASecondFingerUntilItLifts) {
  input.SetMultiTouchEnabled(false);
  Push(InputEvent::TouchDown(0, {10, 10}));
  Push(InputEvent::TouchDown(1, {50, 50}));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Push(InputEvent::TouchMove(1, {60, 60}));
  // Lifting finger 0 does not promote finger 1, although it is then the only one down.
  Push(InputEvent::TouchUp(0, {10, 10}));
  Frame();
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "finger 1 stays ignored while it is down";
  for (const PointerEvent& e : input.PointerEvents()) EXPECT_NE(e.pointerId, 1);
  // The up ends the ignoring. It changes no reported touch, so the down behind it is not deferred
  // and both are applied in one frame.
  Push(InputEvent::TouchUp(1, {60, 60}));
  Push(InputEvent::TouchDown(1, {70, 70}));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1) << "a fresh finger counts once it is the only one";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputState, SwitchingMultiTouchOffCancelsTheExtraFingers) {
  Push(InputEvent::TouchDown(0, {10, 10}));
  Push(InputEvent::TouchDown(1, {50, 50}));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::MultiTouchEnabled());
  Frame();
  // The finger that went down first is kept. The other leaves the touch list at once and is
  // announced by a Cancel pointer event, not an Up.
  ASSERT_EQ(Input::TouchCount(), 1);
  ASSERT_EQ(input.PointerEvents().size(), 1u);
  EXPECT_EQ(input.PointerEvents()[0].kind, PointerEventKind::Cancel);
  EXPECT_EQ(input.PointerEvents()[0].pointerId, 1);
}

TEST_F(InputState, MouseDragIsOneTouchAndDrivesTheMouseAxes) {
  Push(InputEvent::MouseMove({300, 300}));
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "hovering is no touch";
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "hovering is no drag";

  Push(InputEvent::MouseDown(MouseButton::Primary, {300, 300}));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, kMouseFingerId);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  // Mouse axes are pixel distances for the frame, without smoothing. Screen y grows downward, so
  // going from 300 to 296 reads as +4, and a frame without movement reads 0 straight away.
  Push(InputEvent::MouseMove({310, 296}));
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 10.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 4.0f) << "moving up the screen is positive";
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

  Push(InputEvent::MouseUp(MouseButton::Primary, {310, 296}));
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputState, SecondaryButtonWheelAndFingerDrivenMouse) {
  Push(InputEvent::MouseDown(MouseButton::Secondary, {1, 2}));
  // Wheel steps within one frame add up, 1 + 2 = 3, and neither is held back for a later frame.
  Push(InputEvent::Wheel({0, 1}));
  Push(InputEvent::Wheel({0, 2}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Secondary));
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_EQ(Input::TouchCount(), 0) << "only the primary button acts as a finger";
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 3.0f);
  EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 3));
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

  Push(InputEvent::TouchDown(4, {40, 50}));
  Frame();
  EXPECT_EQ(Input::MousePosition(), Vec2(40, 50)) << "the first finger moves the pointer";
  // The link works both ways: a finger presses the primary mouse button, just as that button makes
  // a touch.
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Primary));
  Push(InputEvent::TouchMove(4, {45, 60}));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 5.0f);
  EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), -10.0f);
}

TEST_F(InputState, FocusLossLetsGoOfEverything) {
  Push(InputEvent::TouchDown(0, {1, 1}));
  Push(InputEvent::KeyDown(Key::W));
  Frame();
  // No up events are pushed. A release can happen while another window has the focus and never
  // arrive here, so losing the focus has to end touches and held keys by itself.
  Push(InputEvent::FocusLost());
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  // A canceled touch is reported for one frame, like an ended one, and then dropped.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputState, PointerEventsCarryMovementSincePreviousEvent) {
  Push(InputEvent::TouchDown(0, {0, 0}));
  Frame();
  Push(InputEvent::TouchMove(0, {3, 4}));
  Push(InputEvent::TouchMove(0, {3, 4}));  // no movement: no event
  Push(InputEvent::TouchMove(0, {10, 4}));
  Frame();
  // Read these before the next Frame, which replaces them. Unlike a touch's delta they are not
  // summed: (3, 4) to (10, 4) is its own step of (7, 0).
  const auto& ev = input.PointerEvents();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].delta, Vec2(3, 4));
  EXPECT_EQ(ev[1].delta, Vec2(7, 0));
  // The last known point is (10, 4), so the release at (12, 4) yields a Move before the Up.
  Push(InputEvent::TouchUp(0, {12, 4}));
  Frame();
  ASSERT_EQ(input.PointerEvents().size(), 2u) << "a release away from the last point moves first";
  EXPECT_EQ(input.PointerEvents()[0].kind, PointerEventKind::Move);
  EXPECT_EQ(input.PointerEvents()[1].kind, PointerEventKind::Up);
  EXPECT_EQ(input.PointerEvents()[1].position, Vec2(12, 4));
}

// Uses no fixture, because the fixture would add an InputSystem. Reads without one return idle
// values, but a setting needs somewhere to be stored.
TEST(InputWithoutSystem, ReadsIdle) {
  Engine engine;
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  Input::SetMultiTouchEnabled(false);
  EXPECT_NE(engine.GetSystem<InputSystem>(), nullptr) << "the switch adds the system";
  EXPECT_FALSE(Input::MultiTouchEnabled());
}

}  // namespace
}  // namespace rubble
