#include "platform/input/mouse_pinch.h"

namespace rubble {

void MousePinch::PrimaryDown(Vec2 p) {
  dragging = true;
  anchor = p;
  mouse = p;
  // The second finger starts on the first; it separates as the mouse moves.
  if (modifier && !second) {
    second = true;
    sink(InputEvent::TouchDown(kSecondFingerId, Mirror(p)));
  }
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
    second = true;
    sink(InputEvent::TouchDown(kSecondFingerId, Mirror(mouse)));
  } else if (!held && second) {
    second = false;
    sink(InputEvent::TouchUp(kSecondFingerId, Mirror(mouse)));
  }
}

}  // namespace rubble
