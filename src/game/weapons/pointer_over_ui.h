#pragma once
// Whether a screen point lies on an interface element that takes pointer input (a button, a
// panel): a press there belongs to the interface, not to the hand weapons or the camera
// behind it.
#include "platform/math/vec2.h"

namespace rubble {

/// Pixels, top-left origin. False when the scene has no interface.
bool PointerOverUi(Vec2 screenPoint);

}  // namespace rubble
