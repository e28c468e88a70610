#pragma once
// An on-screen joystick: a finger pressed in its circle and dragged moves the knob; the knob's
// offset from the centre, as a share of the radius, is published as two named virtual axes
// (right and up positive, each -1..1) that Input::GetAxis reads after the engine's own axes
// (the keyboard's W/A/S/D and arrows). Releasing centres it. The axes are registered while
// the joystick is enabled, so only the shown controls drive.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/virtual_axis.h"
#include "platform/math/vec2.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

class SceneObject;

struct VirtualJoystick : ComponentOf<VirtualJoystick>, PointerHandler {
  std::string HorizontalAxisName = "Horizontal";
  std::string VerticalAxisName = "Vertical";
  Handle<SceneObject> knob;  ///< moved with the finger; may be empty
  float deadZone = 0.08f;    ///< share of the radius that reads as 0
  float horizontal = 0;      ///< current value, -1..1 (scripts may hold a value here)
  float vertical = 0;        ///< current value, -1..1
  bool dragging = false;
  VirtualAxis horizontalAxis;
  VirtualAxis verticalAxis;

  /// Sets the values from a screen point (pixels, top-left origin) and the circle's centre
  /// and radius in pixels.
  void MoveTo(Vec2 point, Vec2 centre, float radius);
  void Release();

  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag | kPointerUp; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void MoveToScreen(Vec2 point);
};

}  // namespace rubble
