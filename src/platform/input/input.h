#pragma once
// Static view of the current frame's input for game code (touches, mouse, keys, named axes and
// buttons). It reads the engine's InputSystem; without one every query reads as idle.
//
// Screen positions are pixels with a TOP-LEFT origin, x right, y down.
#include <string_view>
#include <vector>

#include "platform/input/key.h"
#include "platform/input/touch.h"
#include "platform/math/vec2.h"

namespace rubble {

class Input {
 public:
  /// Fingers on the screen this frame, including those that lifted in this frame.
  static int TouchCount();
  /// Touch by index in the order the fingers went down; an idle touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static bool MultiTouchEnabled();
  /// Off: only the first finger counts. Adds an input system to the engine when missing.
  static void SetMultiTouchEnabled(bool on);

  /// Pointer position, pixels (top-left origin); follows the first finger on touch screens.
  static Vec2 MousePosition();
  static bool GetMouseButton(MouseButton b);
  static bool GetMouseButtonDown(MouseButton b);
  static bool GetMouseButtonUp(MouseButton b);
  static bool GetMouseButton(int b) { return GetMouseButton(static_cast<MouseButton>(b)); }
  static bool GetMouseButtonDown(int b) { return GetMouseButtonDown(static_cast<MouseButton>(b)); }
  static bool GetMouseButtonUp(int b) { return GetMouseButtonUp(static_cast<MouseButton>(b)); }
  /// Wheel notches this frame (y > 0: away from the user).
  static Vec2 MouseScrollDelta();

  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  /// The device's back key (escape on desktop) went down this frame.
  static bool BackKeyDown() { return GetKeyDown(Key::Escape); }

  /// Named axis: the engine's axis of that name when it is not 0, otherwise the first
  /// registered virtual axis of that name that is not 0, otherwise 0. Engine axes: "Mouse X",
  /// "Mouse Y" (drag movement of the primary pointer this frame, pixels, Y positive upward),
  /// "Mouse ScrollWheel" (notches), "Horizontal", "Vertical" (arrow keys / WASD, smoothed).
  static float GetAxis(std::string_view name);
  /// As GetAxis with the unsmoothed engine value (-1, 0 or 1 for key axes).
  static float GetAxisRaw(std::string_view name);

  /// Named buttons: "Fire1" (primary pointer button or first finger), "Fire2", "Fire3",
  /// "Jump", "Submit", "Cancel".
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
};

}  // namespace rubble
