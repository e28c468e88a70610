/*
 * Turns pointer events into two named virtual axes and a tap event. Press, drag and release feed
 * the axes and the press state, and OnFrame then settles them: it zeroes the axes of a finger held
 * still and fades those of a released drag. Both steps depend on _isCurrentlyTweaking, which the
 * press sets and the release clears.
 */
#include "game/touch/touchpad.h"

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace rubble {

void Touchpad::OnEnable() {
  // Names go in before Register, so an axis is never registered under an old name.
  _horizintalAxis.SetName(HorizontalAxisName);
  _verticalAxis.SetName(VerticalAxisName);
  _horizintalAxis.Register();
  _verticalAxis.Register();
}

void Touchpad::OnDisable() {
  _horizintalAxis.Unregister();
  _verticalAxis.Unregister();
}

void Touchpad::OnPointerDown(const PointerEventData& e) {
  isBeingDrag = true;
  _isCurrentlyTweaking = true;
  OnDrag(e);
  _pointerDownTime = static_cast<float>(Time::Now());
}

void Touchpad::OnDrag(const PointerEventData& e) {
  if (ControlMoveAxis & kHorizontal) _horizintalAxis.Update(e.delta.x);
  // Pointer deltas grow downward; the axis grows upward like the engine's "Mouse Y".
  if (ControlMoveAxis & kVertical) _verticalAxis.Update(-e.delta.y);
  _lastDragFrameNumber = static_cast<int>(Time::FrameCount());
}

void Touchpad::OnPointerUp(const PointerEventData& e) {
  isBeingDrag = false;
  _isCurrentlyTweaking = false;
  if (!PreserveInertia) {
    _horizintalAxis.Update(0);
    _verticalAxis.Update(0);
  }
  // Compared in the single precision the press time is kept in.
  const float held = static_cast<float>(Time::Now()) - _pointerDownTime;
  if (held < kTapSeconds && Input::TouchCount() <= 1) Tap(e.position);
}

void Touchpad::Tap(Vec2 screen) {
  if (tapCapture.HandlerCount() > 0) tapCapture.Invoke(screen);
  else if (fire.HandlerCount() > 0) fire.Invoke(screen);
}

void Touchpad::OnFrame() {
  // With the last drag on frame 100, frame 102 still keeps the axes and frame 103 zeroes them.
  if (_isCurrentlyTweaking && _lastDragFrameNumber < Time::FrameCount() - 2) {
    _horizintalAxis.Update(0);
    _verticalAxis.Update(0);
  }
  if (PreserveInertia && !_isCurrentlyTweaking) {
    // At Friction 3 and a 0.02 s frame t is 0.06, so a value of 10 decays to 9.4.
    const float t = Friction * Time::Delta();
    _horizintalAxis.Update(Lerp(_horizintalAxis.Value(), 0.0f, t));
    _verticalAxis.Update(Lerp(_verticalAxis.Value(), 0.0f, t));
  }
}

}  // namespace rubble
