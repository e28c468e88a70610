#pragma once
// A touch area that turns a short tap (released within 0.2 s with at most one finger down)
// into the static `fire` event with the release position.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/vec2.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

struct FireInput : ComponentOf<FireInput>, PointerHandler {
  static constexpr double kTapSeconds = 0.2;
  static inline Event<Vec2> fire;

  float pointerDownTime = 0;  ///< game time of the last press

  unsigned PointerEvents() const override { return kPointerDown | kPointerUp; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace rubble
