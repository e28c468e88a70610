#pragma once
// Abstract input events. A platform backend (SDL on desktop and phones) or a test or the
// automation runner pushes them into the InputSystem; the system turns them into this frame's
// input state at the start of the next frame.
//
// Positions are in screen pixels with the origin at the TOP-LEFT corner, x to the right and
// y downward (the same convention the camera uses for screen-point rays and the UI for layout).
#include "platform/input/key.h"
#include "platform/math/vec2.h"

namespace rubble {

enum class InputEventKind {
  TouchDown,    ///< finger `id` touches at `position`
  TouchMove,    ///< finger `id` moved to `position`
  TouchUp,      ///< finger `id` lifted at `position`
  TouchCancel,  ///< the system took finger `id` away (no release)
  MouseMove,    ///< pointer moved to `position`
  MouseDown,    ///< `button` pressed at `position`
  MouseUp,      ///< `button` released at `position`
  Wheel,        ///< scroll by `wheel` notches (y > 0: away from the user)
  KeyDown,      ///< `key` went down (no auto-repeat)
  KeyUp,        ///< `key` went up
  FocusLost,    ///< the window lost focus: every touch, button and key is let go
};

struct InputEvent {
  InputEventKind kind = InputEventKind::MouseMove;
  int id = 0;  ///< finger id for touch events (small, non-negative)
  Vec2 position;
  MouseButton button = MouseButton::Primary;
  Key key = Key::Unknown;
  Vec2 wheel;

  static InputEvent TouchDown(int finger, Vec2 p) { return {InputEventKind::TouchDown, finger, p}; }
  static InputEvent TouchMove(int finger, Vec2 p) { return {InputEventKind::TouchMove, finger, p}; }
  static InputEvent TouchUp(int finger, Vec2 p) { return {InputEventKind::TouchUp, finger, p}; }
  static InputEvent TouchCancel(int finger) { return {InputEventKind::TouchCancel, finger}; }
  static InputEvent MouseMove(Vec2 p) { return {InputEventKind::MouseMove, 0, p}; }
  static InputEvent MouseDown(MouseButton b, Vec2 p) { return {InputEventKind::MouseDown, 0, p, b}; }
  static InputEvent MouseUp(MouseButton b, Vec2 p) { return {InputEventKind::MouseUp, 0, p, b}; }
  static InputEvent Wheel(Vec2 notches) {
    InputEvent e{InputEventKind::Wheel};
    e.wheel = notches;
    return e;
  }
  static InputEvent KeyDown(Key k) {
    InputEvent e{InputEventKind::KeyDown};
    e.key = k;
    return e;
  }
  static InputEvent KeyUp(Key k) {
    InputEvent e{InputEventKind::KeyUp};
    e.key = k;
    return e;
  }
  static InputEvent FocusLost() { return {InputEventKind::FocusLost}; }
};

}  // namespace rubble
