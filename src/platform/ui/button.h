#pragma once
// A button: a press (pointer down and up on it) runs its press handlers while it is usable.
// It looks brighter under a mouse pointer, darker while held and faded while unusable.
// Handlers are added and removed in code (onPress) or bound by name in the scene: a binding
// names a target object, a component type and a no-argument operation registered through
// Reflection, so template copies keep their bindings (the target handle is remapped).
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/ui/pointer_handler.h"
#include "platform/core/component.h"

namespace rubble {

class SceneObject;

struct ButtonBinding {
  Handle<SceneObject> target;
  std::string component;  ///< registered type name, e.g. "MenuButtons"
  std::string operation;  ///< registered operation, e.g. "Play"
  /// Handed to operations that take a scene object (for example the pressed button itself);
  /// remapped in template copies like the target.
  Handle<SceneObject> argument;
};

/// Press handlers added in code. A copied button starts without them (they point at the
/// original's collaborators); bindings are what template copies keep.
class PressEvent : public Event<> {
 public:
  PressEvent() = default;
  PressEvent(const PressEvent&) : Event<>() {}
  PressEvent& operator=(const PressEvent&) { return *this; }
};

struct Button : ComponentOf<Button>, PointerHandler {
  /// Usable: presses run the handlers. An unusable button shows disabledTint.
  bool interactable = true;
  std::vector<ButtonBinding> bindings;
  PressEvent onPress;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color hoverTint{1.18f, 1.18f, 1.18f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  /// Scale the button shrinks to while held, springing back on release (1: no punch).
  float pressedScale = 0.92f;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool on);
  /// Adds a scene binding.
  void Bind(SceneObject& target, std::string component, std::string operation);
  /// Adds a scene binding whose operation receives argument.
  void Bind(SceneObject& target, std::string component, std::string operation, SceneObject& argument);

  /// Runs the bindings, then the code handlers, when the button is usable and active; returns
  /// whether it ran. This is what a click does and what automation calls.
  bool Press();
  /// Under the mouse pointer (set by the UI system each frame).
  void SetHovered(bool on);
  bool Hovered() const { return hovered; }
  /// Presses made (tests and automation).
  int PressCount() const { return presses; }

  unsigned PointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

 private:
  void ApplyTint();
  void EndPunch();
  bool held = false;
  bool hovered = false;
  int presses = 0;
  bool punching = false;
  Vec3 restScale{1, 1, 1};  ///< the scale the punch returns to
};

}  // namespace rubble
