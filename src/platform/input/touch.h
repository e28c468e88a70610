#pragma once
// One finger on the screen as game code reads it for the current frame.
#include "platform/math/vec2.h"

namespace rubble {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       ///< pixels, top-left origin, y down
  Vec2 deltaPosition;  ///< movement since the previous frame, pixels
  Vec2 startPosition;  ///< where the finger went down
  TouchPhase phase = TouchPhase::Began;
  double startTime = 0;  ///< game time of the frame the finger went down, seconds
};

}  // namespace rubble
