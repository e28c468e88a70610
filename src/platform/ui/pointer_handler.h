#pragma once
// Pointer events delivered by the UI's pointer router to components that implement
// PointerHandler (UI elements, and scene objects found by the world picker).
//
//   struct Touchpad : ComponentOf<Touchpad>, PointerHandler {
//     unsigned PointerEvents() const override { return kPointerDown | kPointerDrag | kPointerUp; }
//     void OnPointerDown(const PointerEventData& e) override { ... }
//   };
#include "platform/math/vec2.h"

namespace rubble {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       ///< pixels, top-left origin, y down
  Vec2 delta;          ///< movement since this pointer's previous event, pixels (y down)
  Vec2 pressPosition;  ///< where the press began
};

enum PointerEventBits : unsigned {
  kPointerDown = 1,   ///< pressed on this element
  kPointerUp = 2,     ///< the press that began on this element ended (anywhere)
  kPointerDrag = 4,   ///< the press moved (every movement, with its delta)
  kPointerClick = 8,  ///< pressed and released on this element without dragging something
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Which events this handler takes (PointerEventBits); the router bubbles each kind up the
  /// hierarchy from the element under the pointer to the first handler that takes it.
  virtual unsigned PointerEvents() const = 0;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace rubble
