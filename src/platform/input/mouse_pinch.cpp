#include "platform/input/mouse_pinch.h"

namespace rubble {

void MousePinch::PrimaryDown(Vec2 p) {
  dragging = true;
  mouse = p;
  if (modifier && !second) StartSecond();
}

void MousePinch::StartSecond() {
  // Apart from the start: a pinch that began with both fingers on one point could only spread.
  anchor = mouse + Vec2{kStartHalfSpan, 0};
  second = true;
  sink(InputEvent::TouchDown(kSecondFingerId, Mirror(mouse)));
}

void MousePinch::Move(Vec2 p) {
  mouse = p;
  if (second) sink(InputEvent::TouchMove(kSecondFingerId, Mirror(p)));
}

void MousePinch::PrimaryUp(Vec2 p) {
  mouse = p;
  dragging = false;
  if (second) {
    second = false;
    sink(InputEvent::TouchUp(kSecondFingerId, Mirror(p)));
  }
}

void MousePinch::Modifier(bool held) {
  modifier = held;
  if (held && dragging && !second) {
    StartSecond();
  } else if (!held && second) {
    second = false;
    sink(InputEvent::TouchUp(kSecondFingerId, Mirror(mouse)));
  }
}

}  // namespace rubble
