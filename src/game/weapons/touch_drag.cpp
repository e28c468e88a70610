/*
 * Turns the target a little on each frame without a press, and by the pointer's sideways movement
 * during a drag.
 */
#include "game/weapons/touch_drag.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {
namespace {
void Turn(const Handle<SceneObject>& target, float degrees) {
  if (SceneObject* t = target.Get()) {
    Transform& tr = t->GetTransform();
    // The turn is multiplied on the right, so it acts in the target's own frame: a tilted target
    // spins about its tilted up axis.
    tr.SetRotation(tr.Rotation() * Quat::AngleAxis(degrees, Vec3::Up()));
  }
}
}  // namespace

void TouchDrag::OnPointerDown(const PointerEventData&) { _isPressed = true; }
void TouchDrag::OnPointerUp(const PointerEventData&) { _isPressed = false; }
void TouchDrag::OnDrag(const PointerEventData& e) { Turn(Target, e.delta.x * Time::Delta() * Speed); }

void TouchDrag::OnFrame() {
  if (!_isPressed) Turn(Target, Time::Delta() * 5 * Speed);
}

}  // namespace rubble
