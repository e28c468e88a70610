#pragma once
// A turntable: spins its target slowly about the target's up axis (5 degrees per second at
// Speed 1) until a finger presses its touch area; a horizontal drag then turns the target.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

struct TouchDrag : ComponentOf<TouchDrag>, PointerHandler {
  float Speed = 1;
  Handle<SceneObject> Target;
  bool _isPressed = false;

  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag | kPointerUp; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnFrame() override;
};

}  // namespace rubble
