/*
 * Answers game code's input questions by forwarding each one to the engine's InputSystem, looked
 * up anew on every call so nothing is cached here. Plain queries pass straight through with an
 * idle default. Named axes and buttons go through two shared lookups that also warn about unknown
 * names, and axes can fall back to the registered virtual axes.
 */
#include "platform/input/input.h"

#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/virtual_axis.h"

namespace rubble {
namespace {

// Null when there is no engine or it has no input system; a query never adds one.
const InputSystem* System() { return InputSystem::Find(); }

// An unknown name is a scene or code mistake: say so once per name instead of every frame.
void WarnUnknown(std::string_view kind, std::string_view name) {
  // Lives as long as the process and is keyed by name alone, so an axis and a button with the same
  // unknown name share one warning.
  static std::set<std::string, std::less<>> warned;
  if (warned.find(name) != warned.end()) return;
  warned.emplace(name);
  Log::Warning("Input " + std::string(kind) + " \"" + std::string(name) + "\" is not set up");
}

// A non-zero engine value wins. With no arrow key held "Horizontal" reads 0 here, so a virtual
// axis registered under that name supplies the value instead.
float AxisLookup(std::string_view name, bool raw) {
  bool known = false;
  if (const InputSystem* s = System()) {
    const float v = s->Axis(name, raw, &known);
    if (v != 0.0f) return v;
  } else {
    // Without a system the engine's own names still count as known, so they read 0 without a
    // warning.
    known = InputSystem::IsEngineAxis(name);
  }
  if (VirtualAxes::Exists(name)) return VirtualAxes::Lookup(name);
  if (!known) WarnUnknown("axis", name);
  return 0.0f;
}

bool ButtonLookup(std::string_view name, InputSystem::Edge edge) {
  bool known = false;
  bool v = false;
  if (const InputSystem* s = System()) {
    v = s->Button(name, edge, &known);
  } else {
    known = InputSystem::IsEngineButton(name);
  }
  if (!known) WarnUnknown("button", name);
  return v;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(Touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& t = Touches();
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
  // Static, so the returned reference stays valid when there is no input system.
  static const std::vector<Touch> none;
  const InputSystem* s = System();
  return s ? s->Touches() : none;
}

bool Input::MultiTouchEnabled() {
  const InputSystem* s = System();
  return s ? s->MultiTouchEnabled() : true;
}

void Input::SetMultiTouchEnabled(bool on) {
  // Ensure needs a current engine to add the system to, so without one the request is dropped.
  if (!Engine::HasCurrent()) return;
  InputSystem::Ensure().SetMultiTouchEnabled(on);
}

Vec2 Input::MousePosition() {
  const InputSystem* s = System();
  return s ? s->MousePosition() : Vec2{};
}

bool Input::GetMouseButton(MouseButton b) {
  const InputSystem* s = System();
  // The Count check stops too large a value, which the int overloads can cast in, before it
  // reaches the system.
  return s && b < MouseButton::Count && s->MouseHeld(b);
}
bool Input::GetMouseButtonDown(MouseButton b) {
  const InputSystem* s = System();
  return s && b < MouseButton::Count && s->MouseDown(b);
}
bool Input::GetMouseButtonUp(MouseButton b) {
  const InputSystem* s = System();
  return s && b < MouseButton::Count && s->MouseUp(b);
}

Vec2 Input::MouseScrollDelta() {
  const InputSystem* s = System();
  return s ? s->WheelDelta() : Vec2{};
}

bool Input::GetKey(Key k) {
  const InputSystem* s = System();
  return s && k < Key::Count && s->KeyHeld(k);
}
bool Input::GetKeyDown(Key k) {
  const InputSystem* s = System();
  return s && k < Key::Count && s->KeyDown(k);
}
bool Input::GetKeyUp(Key k) {
  const InputSystem* s = System();
  return s && k < Key::Count && s->KeyUp(k);
}

float Input::GetAxis(std::string_view name) { return AxisLookup(name, false); }
float Input::GetAxisRaw(std::string_view name) { return AxisLookup(name, true); }

bool Input::GetButton(std::string_view name) { return ButtonLookup(name, InputSystem::Edge::Held); }
bool Input::GetButtonDown(std::string_view name) { return ButtonLookup(name, InputSystem::Edge::Down); }
bool Input::GetButtonUp(std::string_view name) { return ButtonLookup(name, InputSystem::Edge::Up); }

}  // namespace rubble
