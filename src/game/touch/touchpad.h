#pragma once
// The full-screen touch surface of the gameplay scene. A finger on it drives two drag axes
// (published by name in the virtual axis registry, read by the cameras) and a short press
// released with at most one finger down is a tap: the static `fire` event carries its release
// position to the launchers.
//
//   Touchpad::fire.Add(this, &MissileLauncher::Launch);     // when the launcher is enabled
//   Touchpad::fire.Remove(this, &MissileLauncher::Launch);  // when it is disabled
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/input/virtual_axis.h"
#include "platform/math/vec2.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

struct Touchpad : ComponentOf<Touchpad>, PointerHandler {
  /// A press released sooner than this (seconds of game time) is a tap.
  static constexpr float kTapSeconds = 0.2f;
  enum AxisBits : int { kHorizontal = 1, kVertical = 2, kBoth = 3 };

  /// Raised on a tap with the release position (pixels, top-left origin). Outlives scenes.
  static inline Event<Vec2> fire;
  /// While it has a handler, a tap goes to it instead of to `fire`: what takes the tap (the
  /// opening flight over the city, which a tap skips) uses it up, so it launches nothing.
  static inline Event<Vec2> tapCapture;
  /// Hands a tap at a screen position on: to `tapCapture` when it has a handler, else to
  /// `fire` when that has one. A surface's tap and a scripted one take this same way.
  static void Tap(Vec2 screen);
  /// True from a press on any surface until its release. Outlives scenes.
  static inline bool isBeingDrag = false;

  std::string HorizontalAxisName = "Horizontal";
  std::string VerticalAxisName = "Vertical";
  bool PreserveInertia = true;  ///< axes decay toward 0 after release instead of dropping
  float Friction = 3.0f;        ///< decay factor per second while not pressed
  VirtualAxis _horizintalAxis;  ///< horizontal drag, pixels per event
  VirtualAxis _verticalAxis;    ///< vertical drag, pixels per event, positive upward (as "Mouse Y")
  int _lastDragFrameNumber = 0;
  bool _isCurrentlyTweaking = false;
  float _pointerDownTime = 0;   ///< game time of the last press, seconds
  int ControlMoveAxis = kBoth;  ///< AxisBits: which axes the drag drives

  /// Pointer handlers, called by the UI's pointer router for the surface's screen area.
  /// Deltas are pixels with y down (the pointer convention); the vertical axis publishes them
  /// upward, like the engine's "Mouse Y".
  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag | kPointerUp; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  float HorizontalValue() const { return _horizintalAxis.Value(); }
  float VerticalValue() const { return _verticalAxis.Value(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
};

}  // namespace rubble
