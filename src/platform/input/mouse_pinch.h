#pragma once
// Desktop stand-in for a second finger: while a modifier key is held during a mouse drag, a
// second touch mirrors the mouse about a point kStartHalfSpan pixels to the right of where the
// mouse was when the second finger went down. The fingers thus start 2 x kStartHalfSpan apart:
// moving the mouse away from that point spreads them (pinch out), moving toward it closes them
// (pinch in), so a pinch can go both ways from its start.
#include <functional>

#include "platform/input/input_event.h"

namespace rubble {

class MousePinch {
 public:
  /// Finger id of the simulated second finger.
  static constexpr int kSecondFingerId = 1;
  /// Pixels from the mouse to the mirror point when the second finger goes down.
  static constexpr float kStartHalfSpan = 100.0f;
  using Sink = std::function<void(const InputEvent&)>;
  explicit MousePinch(Sink out) : sink(std::move(out)) {}

  /// Primary button went down / moved / went up at p (pixels).
  void PrimaryDown(Vec2 p);
  void Move(Vec2 p);
  void PrimaryUp(Vec2 p);
  /// The modifier key went down or up.
  void Modifier(bool held);

  bool SecondFingerDown() const { return second; }
  /// Where the second finger is for a mouse at p.
  Vec2 Mirror(Vec2 p) const { return anchor * 2.0f - p; }

 private:
  void StartSecond();
  Sink sink;
  bool dragging = false;
  bool modifier = false;
  bool second = false;
  Vec2 anchor;
  Vec2 mouse;
};

}  // namespace rubble
