#pragma once
// Pointer transitions of one frame, produced by the InputSystem from touches (and the mouse
// acting as a touch) for the user-interface router.
#include "platform/math/vec2.h"

namespace rubble {

enum class PointerEventKind { Down, Move, Up, Cancel };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::Down;
  int pointerId = 0;  ///< the finger id (the mouse acting as a touch uses kMouseFingerId)
  Vec2 position;      ///< pixels, top-left origin, y down
  Vec2 delta;         ///< movement since this pointer's previous event, pixels (y down)
};

}  // namespace rubble
