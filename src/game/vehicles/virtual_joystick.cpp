/*
 * Turns touches into two virtual axis values in two stages. The pointer handlers only write
 * horizontal and vertical, through MoveTo or Release; OnFrame then limits these, publishes them to
 * the axes and places the knob. Values a script writes into the fields take the same path.
 */
#include "game/vehicles/virtual_joystick.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble {

void VirtualJoystick::OnEnable() {
  horizontalAxis.SetName(HorizontalAxisName);
  verticalAxis.SetName(VerticalAxisName);
  horizontalAxis.Register();
  verticalAxis.Register();
}

void VirtualJoystick::OnDisable() {
  Release();
  // Zeroed before unregistering, so the axis objects do not keep the last deflection.
  horizontalAxis.Update(0);
  verticalAxis.Update(0);
  horizontalAxis.Unregister();
  verticalAxis.Unregister();
}

void VirtualJoystick::MoveTo(Vec2 point, Vec2 centre, float radius) {
  // Written this way round, the test turns away a NaN radius as well as zero or less.
  if (!(radius > 0)) return;
  // For centre (100, 100) and radius 50, a finger at (125, 75) gives horizontal 0.5 and vertical
  // 0.5; one at (200, 100) is cut to 1 and 0.
  Vec2 offset = (point - centre) / radius;
  const float length = offset.Length();
  if (!std::isfinite(length)) return;
  if (length > 1) offset = offset / length;
  if (length < deadZone) offset = {};
  horizontal = offset.x;
  vertical = -offset.y;  // screen y grows downward; the axis grows upward
}

void VirtualJoystick::Release() {
  dragging = false;
  horizontal = vertical = 0;
}

void VirtualJoystick::MoveToScreen(Vec2 point) {
  UiSystem* ui = UiSystem::Find();
  if (!ui) return;
  const UiRect r = ui->ScreenRect(Object());
  MoveTo(point, r.Center(), 0.5f * std::fmin(r.w, r.h));
}

void VirtualJoystick::OnPointerDown(const PointerEventData& e) {
  dragging = true;
  MoveToScreen(e.position);
}

void VirtualJoystick::OnDrag(const PointerEventData& e) {
  if (dragging) MoveToScreen(e.position);
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) { Release(); }

void VirtualJoystick::OnFrame() {
  horizontal = std::isfinite(horizontal) ? Clamp(horizontal, -1.0f, 1.0f) : 0.0f;
  vertical = std::isfinite(vertical) ? Clamp(vertical, -1.0f, 1.0f) : 0.0f;
  horizontalAxis.Update(horizontal);
  verticalAxis.Update(vertical);
  if (SceneObject* k = knob.Get()) {
    auto* own = Object().GetComponent<RectTransform>();
    auto* rt = k->GetComponent<RectTransform>();
    if (own && rt) {
      const float radius = 0.5f * own->sizeDelta.x;
      rt->SetAnchoredPosition({horizontal * radius, -vertical * radius});
    }
  }
}

}  // namespace rubble
