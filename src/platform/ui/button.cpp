#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"

namespace rubble {

void Button::SetInteractable(bool on) {
  interactable = on;
  if (!on) held = false;
  ApplyTint();
}

void Button::Bind(SceneObject& target, std::string component, std::string operation) {
  bindings.push_back({Handle<SceneObject>(target), std::move(component), std::move(operation)});
}

void Button::Bind(SceneObject& target, std::string component, std::string operation, SceneObject& argument) {
  bindings.push_back({Handle<SceneObject>(target), std::move(component), std::move(operation), Handle<SceneObject>(argument)});
}

void Button::ApplyTint() {
  if (!IsActiveAndEnabled()) return;
  if (Graphic* g = Object().GetComponent<Graphic>()) {
    g->stateTint = !interactable ? disabledTint : held ? pressedTint : hovered ? hoverTint : Color::White();
  }
}

bool Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  ++presses;
  const Handle<Button> self(this);
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const ButtonBinding b = bindings[i];  // a handler may change the list
    SceneObject* target = b.target.Get();
    if (!target) {
      Log::Warning("Button \"" + Object().Path() + "\": bound target is gone (" + b.component + "." + b.operation + ")");
      continue;
    }
    Component* c = Reflection::FindOn(*target, b.component);
    const TypeInfo* type = c ? Reflection::Of(*c) : nullptr;
    const OperationInfo* op = type ? type->FindOperation(b.operation) : nullptr;
    if (!op) {
      Log::Warning("Button \"" + Object().Path() + "\": no " + b.component + "." + b.operation + " on \"" +
                   target->Path() + "\"");
      continue;
    }
    if (op->callWithObject) op->callWithObject(*c, b.argument.Get());
    else op->call(*c);
    if (!self) return true;  // the handler destroyed this button
  }
  onPress.Invoke();
  return true;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  held = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  held = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::SetHovered(bool on) {
  if (hovered == on) return;
  hovered = on;
  ApplyTint();
}

void Button::OnDisable() {
  held = false;
  hovered = false;
  if (Graphic* g = Object().GetComponent<Graphic>()) g->stateTint = Color::White();
}

}  // namespace rubble
