#pragma once
// Functions for the automation runner: press the button at an object path, and find where an
// element is on screen (to tap it with the input driver).
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/vec2.h"

namespace rubble {

struct ButtonPressResult {
  bool pressed = false;
  std::string error;  ///< why not, when not pressed
};

/// Presses the Button on the object at a '/'-separated path, as a click would: refused when
/// the object is missing, inactive, has no button, or the button is not usable.
ButtonPressResult PressButtonAt(std::string_view path);
/// Screen centre (pixels, top-left origin) of the element at path after a fresh layout, or
/// nullopt when it is missing or not shown.
std::optional<Vec2> ScreenCentreOf(std::string_view path);

/// Registers the UI component types (Image, Text, Button, ScrollView, Animator) with Reflection.
void RegisterUiTypes();

}  // namespace rubble
