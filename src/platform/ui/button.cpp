#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/tween.h"

namespace rubble {

void Button::SetInteractable(bool on) {
  interactable = on;
  // Otherwise the pressed look could return when the button becomes usable again.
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
    g->statePressed = interactable && held;
  }
}

bool Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  ++presses;
  // Tested after a handler returns, because this may be dangling by then.
  const Handle<Button> self(this);
  // The size is read again on every pass, so a binding appended by a handler runs within the same
  // press.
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
    // Leaves before bindings or onPress, both members of the destroyed object, are touched again.
    if (!self) return true;  // the handler destroyed this button
  }
  onPress.Invoke();
  return true;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  held = true;
  ApplyTint();
  // A finger sees its press: the button gives a little, in real time (it works when paused).
  // Only where the engine runs tweens: a press arrives in the middle of a frame, too late to
  // add a system then.
  TweenSystem* tweens = TweenSystem::Find();
  if (pressedScale == 1 || !tweens) return;
  // Pressed again while springing back: the size to return to is still the one from before.
  if (!punching && !tweens->IsTweening(Object())) restScale = GetTransform().LocalScale();
  punching = true;
  TweenOptions o;
  o.realTime = true;
  tweens->Start(Object(), TweenSystem::Property::Scale, restScale * pressedScale, 0.06f, o);
}

void Button::OnPointerUp(const PointerEventData&) {
  held = false;
  ApplyTint();
  if (!punching) return;
  punching = false;
  TweenSystem* tweens = TweenSystem::Find();
  if (!tweens) return GetTransform().SetLocalScale(restScale);
  TweenOptions o;
  o.realTime = true;
  o.ease = Ease::OutBack;
  tweens->Start(Object(), TweenSystem::Property::Scale, restScale, 0.2f, o);
}

void Button::EndPunch() {
  if (!punching) return;
  punching = false;
  if (TweenSystem* tweens = TweenSystem::Find()) tweens->CancelAll(Object());
  GetTransform().SetLocalScale(restScale);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::SetHovered(bool on) {
  if (hovered == on) return;
  hovered = on;
  ApplyTint();
}

void Button::OnDisable() {
  // Hidden mid-press (its handler closed its panel): shown again at its own size.
  EndPunch();
  held = false;
  hovered = false;
  if (Graphic* g = Object().GetComponent<Graphic>()) {
    g->stateTint = Color::White();
    g->statePressed = false;
  }
}

}  // namespace rubble
