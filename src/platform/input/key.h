#pragma once
// Keys and pointer buttons as the input layer names them, independent of any window system.

namespace rubble {

enum class Key {
  Unknown,
  Escape,  ///< also the device's back key
  Return,
  Space,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  LeftShift,
  RightShift,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Home,  ///< after the rest: recordings keep keys by number
  Count
};

enum class MouseButton { Primary = 0, Secondary = 1, Middle = 2, Count = 3 };

}  // namespace rubble

#include <optional>
#include <string_view>

namespace rubble {

/// Key by a lower-case name as scripts write it: "escape" (or "back"), "return", "space",
/// "tab", "backspace", "left", "right", "up", "down", "ctrl", "alt", "shift", "a".."z", "0".."9".
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace rubble
