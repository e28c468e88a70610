/*
 * Judges the tap at release, when its length is known: 0.15 s raises the event, 0.25 s does not.
 */
#include "game/weapons/fire_input.h"

#include "platform/core/time.h"
#include "platform/input/input.h"

namespace rubble {

void FireInput::OnPointerDown(const PointerEventData&) { pointerDownTime = static_cast<float>(Time::Now()); }

void FireInput::OnPointerUp(const PointerEventData& e) {
  if (Time::Now() - pointerDownTime < kTapSeconds && Input::TouchCount() <= 1) fire.Invoke(e.position);
}

}  // namespace rubble
